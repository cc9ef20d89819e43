#!/usr/bin/env python3
"""Authoring tool for the boot and game scenes.

assets/scenes/boot.json and assets/scenes/game.json are written by this
script: edit the layout here and run it again. The scenes are plain data; the
script only saves us from numbering hundreds of ids by hand. Levels are
authored directly as files under assets/scenes/levels/; the game plays every
level_*.json there in name order, so adding a level is adding its file and
running this script again.
"""
import glob
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LEVEL_NAMES = sorted(os.path.splitext(os.path.basename(p))[0]
                     for p in glob.glob(os.path.join(ROOT, "assets", "scenes", "levels", "level_*.json")))

# Palette (linear-ish sRGB values as authored).
INK = [0.10, 0.12, 0.20, 1]
PANEL = [0.13, 0.16, 0.26, 0.96]
WHITE = [1, 1, 1, 1]
ACCENT = [1.0, 0.58, 0.20, 1]
TEAL = [0.10, 0.78, 0.74, 1]
GREEN = [0.30, 0.80, 0.42, 1]
RED = [0.90, 0.33, 0.30, 1]
SHADE = [0.04, 0.05, 0.10, 0.55]
ROUNDED = "assets/textures/panel_rounded.png"


class Ids:
    def __init__(self):
        self.n = 0
        self.named = {}

    def __call__(self, name=None):
        self.n += 1
        if name:
            self.named[name] = self.n
        return self.n

    def __getitem__(self, name):
        return self.named[name]


ids = Ids()


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "_anchorMin": list(anchor_min),
            "_anchorMax": list(anchor_max if anchor_max else anchor_min),
            "_pivot": list(pivot), "_anchoredPosition": list(pos), "_sizeDelta": list(size)}


def fill_parent(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def ui(name, components, children=(), active=True, key=None):
    o = {"id": ids(key), "name": name, "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def image(color=WHITE, sprite=None, sliced=False, target=False, **extra):
    c = {"type": "Image", "_color": color, "_raycastTarget": target}
    if sprite:
        c["_sprite"] = sprite
    if sliced:
        c["_type"] = "Sliced"
        c["_spriteBorder"] = [28, 28, 28, 28]
    c.update(extra)
    return c


def text(value, size=48, color=WHITE, bold=False, align="MiddleCenter", term=None, shrink=False):
    out = [{"type": "Text", "_text": value, "_fontSize": size, "_color": color,
            "_fontStyle": "Bold" if bold else "Normal", "_alignment": align, "_raycastTarget": False}]
    if term or shrink:
        # Some languages need more room: shrink rather than overflow.
        out[0]["_shrinkToFit"] = True
    if term:
        out.append({"type": "LocalizedText", "_term": term})
    return out


def call(target_key, component, operation, argument=None):
    c = {"target": ids[target_key], "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def beyond_column():
    """Past the column on every side, so a shade covers a landscape window whole."""
    return rect((0, 0), (1, 1), size=(6000, 6000))


def shade_button(name, calls, color):
    """A full-screen plain button that takes every touch under a modal panel."""
    b = button(name, beyond_column(), None, calls)
    b["components"][1] = image(color, target=True)
    return b


def button(name, r, label, calls, color=ACCENT, label_size=52, term=None, key=None, icon=None, active=True):
    children = []
    if label:
        children.append(ui(name + " Label", [fill_parent()] + text(label, label_size, WHITE, True, term=term)))
    if icon:
        children.append(ui(name + " Icon", [fill_parent(18), image(WHITE, icon)]))
    return ui(name, [r, image(color, ROUNDED, sliced=True, target=True),
                     {"type": "Button", "_normalColor": WHITE, "_pressedColor": [0.8, 0.8, 0.8, 1],
                      "_disabledColor": [0.6, 0.6, 0.6, 0.6], "_onClick": calls}],
              children, active=active, key=key)


def write(path, doc):
    with open(os.path.join(ROOT, path), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# ------------------------------------------------------------------ boot

def boot_scene():
    global ids
    ids = Ids()
    logo_group = ids("logo_group")
    objects = [
        {"id": ids("camera"), "name": "Boot Camera",
         "components": [{"type": "Camera", "_isMain": True, "_backgroundColor": INK}]},
        {"id": ids("events"), "name": "EventSystem", "components": [{"type": "EventSystem"}]},
        ui("Canvas", [rect(size=(0, 0)), {"type": "Canvas", "_referenceResolution": [1080, 1920],
                                          "_matchWidthOrHeight": 0.5}, {"type": "CanvasGroup"}], [
            ui("Background", [fill_parent(), image(INK)]),
            {"id": logo_group, "name": "Logo",
             "transform": {"scale": [0.85, 0.85, 0.85]},
             "components": [rect(size=(560, 760)), {"type": "CanvasGroup", "_alpha": 0}],
             "children": [
                 ui("Mark", [rect((0.5, 1), pivot=(0.5, 1), size=(440, 440)), image(WHITE, "assets/textures/logo.png")]),
                 ui("Word", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 110), size=(1000, 170))]
                    + text("QUELLIX", 124, [1, 1, 1, 1], True)),
                 ui("Tagline", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(1000, 80))]
                    + text("tap. topple. tidy.", 50, TEAL)),
             ]},
        ], key="canvas"),
        {"id": ids("splash"), "name": "Splash",
         "components": [{"type": "SplashController", "_logoParentTransform": logo_group,
                         "_logoParentGroup": logo_group, "_parentGroup": ids["canvas"]}]},
    ]
    return {"objects": objects}


# ------------------------------------------------------------------ game

def curve(*keys):
    return [{"time": t, "value": v, "inTangent": a, "outTangent": b} for (t, v, a, b) in keys]


def game_scene():
    global ids
    ids = Ids()
    for k in ["camera", "ball", "target", "fall", "level", "win_audio", "lose_audio", "transition_audio",
              "launch_audio", "hit_audio", "button_audio", "confetti", "transition", "settings", "debug",
              "ads", "ads_controller", "notifications", "shake", "save", "effects", "goal"]:
        ids(k)
    # Interface ids are made as the tree is built; references below use the names.
    canvas = game_canvas()
    levels = [{"_sceneField": {"_scenePath": "scenes/levels/" + name}, "_index": 2 + i}
              for i, name in enumerate(LEVEL_NAMES)]
    lit = lambda color, smooth=0.3: {"shader": "Lit", "colors": {"_Color": color}, "floats": {"_Smoothness": smooth}}
    objects = [
        {"id": ids["camera"], "name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 5.2, -9.5], "rotation": [20, 0, 0]},
         "components": [
             {"type": "Camera", "_isMain": True, "_fieldOfView": 50, "_backgroundColor": [0.55, 0.72, 0.92, 1]},
             {"type": "CameraNoise", "_amplitudeGain": 0, "_frequencyGain": 1,
              "_positionAmplitude": [0.25, 0.25, 0.1], "_positionFrequency": [7, 8, 5],
              "_rotationAmplitude": [1.2, 1.2, 0.8], "_rotationFrequency": [6, 7, 5]},
             {"type": "CameraController", "_cameraMoveSpeed": [180, 45], "_controlY": True,
              "_yClamp": [5, 55], "target": ids["target"]},
             {"type": "BannerRoom", "_camera": ids["camera"], "_restingBall": ids["ball"]}],
         "children": [
             {"id": ids["ball"], "name": "Ball", "tag": "Ball",
              "transform": {"position": [0, -1.25, 3.6], "scale": [0.36, 0.36, 0.36]},
              "components": [
                  {"type": "SphereCollider", "_radius": 0.5},
                  {"type": "Rigidbody", "_mass": 3, "_angularDrag": 0.5, "_isKinematic": True, "_useGravity": False},
                  {"type": "MeshRenderer", "_mesh": "Sphere", "_material": lit([1.0, 0.55, 0.18, 1], 0.8)},
                  {"type": "BallController", "_body": ids["ball"], "_cam": ids["camera"], "_throwForce": 30,
                   "_launchAudio": ids["launch_audio"], "_firstHitAudio": ids["hit_audio"],
                   "_refreshButton": ids["refresh"]}]},
         ]},
        {"id": ids["target"], "name": "Orbit Target", "transform": {"position": [0, 1, 0]}},
        {"id": ids("sun"), "name": "Sun", "transform": {"rotation": [52, -32, 0]},
         "components": [{"type": "DirectionalLight", "_color": [1, 0.96, 0.88], "_intensity": 1.0,
                         "_shadowStrength": 0.8, "_ambientColor": [0.42, 0.46, 0.56]}]},
        {"id": ids["fall"], "name": "Fall Line", "transform": {"position": [0, -1.5, 0]}},
        {"id": ids["shake"], "name": "Screen Shake",
         "components": [{"type": "ScreenShakeController", "_cam": ids["camera"], "_maxIntensity": 1.6,
                         "_shakeCurve": curve((0, 0, 0, 0), (1, 1, 2, 0)),
                         "_decreaseCurve": curve((0, 0.6, 0, 0), (1, 1.6, 0, 0)),
                         "_increaseCurve": curve((0, 0.35, 0, 0), (1, 0.1, 0, 0))}]},
        {"id": ids["level"], "name": "Level Controller",
         "components": [{"type": "LevelController", "_consideredFallenTransform": ids["fall"],
                         "_levelsScenes": levels,
                         "_currentLevelLabel": ids["current_label"], "_nextLevelLabel": ids["next_label"],
                         "_progressionBar": ids["progress_fill"], "_winGroup": ids["win_group"],
                         "_looseGroup": ids["lose_group"], "_winAudio": ids["win_audio"],
                         "_looseAudio": ids["lose_audio"], "_transitionSound": ids["transition_audio"],
                         "_levelWinParticles": ids["confetti"]}]},
        {"id": ids["save"], "name": "Save", "components": [{"type": "SaveManager"}]},
        {"id": ids["win_audio"], "name": "Win Sound", "components": [{"type": "AudioSource", "_clip": "assets/sounds/win.wav"}]},
        {"id": ids["lose_audio"], "name": "Lose Sound", "components": [{"type": "AudioSource", "_clip": "assets/sounds/lose.wav"}]},
        {"id": ids["transition_audio"], "name": "Transition Sound",
         "components": [{"type": "AudioSource", "_clip": "assets/sounds/transition.wav", "_volume": 0.6}]},
        {"id": ids["launch_audio"], "name": "Launch Sound", "components": [{"type": "AudioSource", "_clip": "assets/sounds/launch.wav"}]},
        {"id": ids["hit_audio"], "name": "First Hit Sound", "components": [{"type": "AudioSource", "_clip": "assets/sounds/first_hit.wav"}]},
        {"id": ids["button_audio"], "name": "Button Sound", "components": [{"type": "AudioSource", "_clip": "assets/sounds/button.wav"}]},
        {"id": ids["confetti"], "name": "Win Confetti", "transform": {"position": [0, 2.5, 0]},
         "components": [{"type": "ParticleSystem", "_playOnAwake": False, "_looping": False, "_duration": 1,
                         "_rate": 0, "_bursts": [{"time": 0, "count": 140}], "_startLifetime": [1.1, 1.5],
                         "_startSpeed": [6, 11], "_startSize": [0.15, 0.28], "_startRotation": [0, 360],
                         "_angularVelocity": [-360, 360], "_gravity": 9, "_drag": 1.2,
                         "_colorOverLife": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.8, "color": [1, 1, 1, 1]},
                                            {"time": 1, "color": [1, 1, 1, 0]}],
                         "_startColors": [[1, 0.55, 0.2, 1], [0.1, 0.78, 0.74, 1], [1, 0.85, 0.25, 1],
                                          [0.95, 0.35, 0.55, 1], [0.45, 0.6, 1, 1]],
                         "_shape": "Cone", "_angle": 35, "_direction": [0, 1, 0]}]},
        {"id": ids["transition"], "name": "Transition",
         "components": [{"type": "TransitionController", "_backgroundTransform": ids["cover"],
                         "_winBackgroundImage": ids["cover_win"], "_loseBackgroundImage": ids["cover_lose"]}]},
        *effects_objects(),
        {"id": ids["goal"], "name": "Level Goal",
         "components": [{"type": "LevelGoal", "_message": ids["goal_message"], "_label": ids["goal_text"],
                         "_waitWhileActive": ids["start_panel"]}]},
        {"id": ids["settings"], "name": "Settings",
         "components": [{"type": "VibrationSettings", "_tick": ids["vibration_tick"]},
                        {"type": "ScreenShakeSettings", "_tick": ids["shake_tick"]},
                        {"type": "SoundSettings", "_tick": ids["sound_tick"]},
                        {"type": "HowToPlay", "_page": ids["how_to_play"]},
                        {"type": "PrivacyPolicy"}, {"type": "RestartGame"},
                        {"type": "ResetProgress", "_confirmPanel": ids["reset_confirm"], "_saveManager": ids["save"],
                         "_vibration": ids["settings"], "_shake": ids["settings"], "_sound": ids["settings"]}]},
        {"id": ids["debug"], "name": "Debug",
         "components": [{"type": "DebugController", "_debugUI": ids["debug_panel"], "_input": ids["debug_input"]}]},
        {"id": ids["ads"], "name": "Ads", "components": [{"type": "AdsManager", "_test": True}]},
        {"id": ids["ads_controller"], "name": "Ads Cadence", "components": [{"type": "AdsController"}]},
        {"id": ids["notifications"], "name": "Notifications", "components": [{"type": "NotificationManager"}]},
        {"id": ids("events"), "name": "EventSystem", "components": [{"type": "EventSystem"}]},
        canvas,
    ]
    return {"objects": objects}


def burst_particles(name, colors, lifetime, speed, size, gravity=0.0, drag=0.0, radius=0.2, fade_at=0.6):
    return {"id": ids(), "name": name,
            "components": [{"type": "ParticleSystem", "_playOnAwake": False, "_looping": False, "_rate": 0,
                            "_startLifetime": lifetime, "_startSpeed": speed, "_startSize": size,
                            "_startRotation": [0, 360], "_angularVelocity": [-540, 540], "_gravity": gravity,
                            "_drag": drag, "_startColors": colors, "_shape": "Sphere", "_radius": radius,
                            "_colorOverLife": [{"time": 0, "color": [1, 1, 1, 1]},
                                               {"time": fade_at, "color": [1, 1, 1, 1]},
                                               {"time": 1, "color": [1, 1, 1, 0]}]}]}


def effects_objects():
    # One particle system per kind of effect, emitting where the effect happens.
    flash = burst_particles("Explosion Flash", [[1, 0.92, 0.6, 1], [1, 0.7, 0.3, 1]], [0.12, 0.2], [0, 0.3],
                            [1.0, 1.6], radius=0.05, fade_at=0.2)
    debris = burst_particles("Explosion Debris", [[0.17, 0.18, 0.21, 1], [1, 0.45, 0.2, 1], [1, 0.75, 0.3, 1]],
                             [0.6, 1.1], [5, 10], [0.08, 0.18], gravity=1, drag=0.8)
    shards = burst_particles("Glass Shards", [[0.75, 0.92, 1, 0.9], [0.9, 0.98, 1, 0.8], [0.55, 0.8, 0.95, 0.9]],
                             [0.5, 0.9], [2, 5], [0.05, 0.12], gravity=1, drag=0.5, radius=0.3)
    burst = burst_particles("Vortex Burst", [[0.62, 0.35, 0.95, 1], [0.85, 0.6, 1, 1]], [0.3, 0.6], [1.5, 3],
                            [0.06, 0.12], drag=2, radius=0.3)
    sound = lambda name, clip, volume=1.0: {"id": ids(name), "name": name.title().replace("_", " "),
                                            "components": [{"type": "AudioSource", "_clip": "assets/sounds/%s.wav" % clip,
                                                            "_volume": volume}]}
    audio = [sound("explosion_audio", "explosion"), sound("glass_audio", "glass", 0.8),
             sound("vortex_audio", "vortex", 0.7), sound("knock_audio", "knock", 0.5)]
    effects = {"id": ids["effects"], "name": "Level Effects",
               "components": [{"type": "LevelEffects", "_flash": flash["id"], "_debris": debris["id"],
                               "_shards": shards["id"], "_vortexBurst": burst["id"],
                               "_explosionAudio": ids["explosion_audio"], "_glassAudio": ids["glass_audio"],
                               "_vortexAudio": ids["vortex_audio"], "_knockAudio": ids["knock_audio"]}],
               "children": [flash, debris, shards, burst]}
    return [effects] + audio


def keyed(key, name, components, children=(), active=True):
    """An object whose id was made up front, so others can refer to it by name."""
    return {"id": ids[key], "name": name, "components": components, "children": list(children),
            **({} if active else {"active": False})}


def game_canvas():
    # Make every id the scene refers to before building, so calls can name them.
    for k in ["refresh", "current_label", "next_label", "progress_fill", "win_group", "lose_group",
              "cover", "cover_win", "cover_lose", "vibration_tick", "shake_tick", "debug_panel",
              "debug_input", "settings_panel", "win_panel", "win_buttons", "lose_panel", "retry_group",
              "continue_group", "retry_timer", "lose_controller", "no_video", "reset_confirm", "sound_tick",
              "how_to_play", "start_panel", "goal_message", "goal_text", "canvas", "column"]:
        ids(k)
    # Drawn in this order: the settings panel and its question come above the
    # end screens, and the cover above everything.
    # Every screen lives in the column (a centred portrait strip on landscape
    # screens); only the cover spans the whole window.
    column = keyed("column", "Column", [fill_parent()],
                   [top_bar(), settings_button(), refresh_button(), goal_message(), win_screen(), lose_screen(),
                    no_video_message(), start_panel(), settings_panel(), reset_confirm(), how_to_play(), debug_panel()])
    return keyed("canvas", "Canvas", [rect(size=(0, 0)), {"type": "Canvas", "_referenceResolution": [1080, 1920],
                                                          "_matchWidthOrHeight": 0.5},
                                      {"type": "ScreenFit", "_canvas": ids["canvas"], "_column": ids["column"]}],
                 [column, transition_cover()])


def top_bar():
    # Right-to-left readers see the levels run from right to left.
    return ui("Top Bar", [rect((0, 1), (1, 1), (0.5, 1), (0, -70), (0, 150)), {"type": "RightToLeftMirror", "_deep": True}], [
        ui("Current Level", [rect((0.5, 0.5), pos=(-380, 0), size=(130, 130)), image(TEAL, ROUNDED, sliced=True)], [
            keyed("current_label", "Current Level Label", [fill_parent()] + text("1", 64, WHITE, True))]),
        ui("Progress Back", [rect((0.5, 0.5), size=(560, 48)), image([0.06, 0.08, 0.14, 0.55], ROUNDED, sliced=True)], [
            keyed("progress_fill", "Progress Fill",
                  [fill_parent(8), image(GREEN, None, False, False, _type="Filled", _fillMethod="Horizontal",
                                         _fillAmount=0)])]),
        ui("Next Level", [rect((0.5, 0.5), pos=(380, 0), size=(130, 130)), image([0.06, 0.08, 0.14, 0.55], ROUNDED, sliced=True)], [
            keyed("next_label", "Next Level Label", [fill_parent()] + text("2", 64, WHITE, True))]),
    ])


def settings_button():
    return button("Settings Button", rect((1, 1), pivot=(1, 1), pos=(-40, -250), size=(130, 130)), None,
                  [call("settings_panel", "SettingsMenu", "Toggle"),
                   call("button_audio", "AudioSource", "Play")], color=[0.06, 0.08, 0.14, 0.55],
                  icon="assets/textures/icon_settings.png")


def refresh_button():
    refresh = button("Refresh Button", rect((0, 1), pivot=(0, 1), pos=(40, -250), size=(130, 130)), None,
                     [call("level", "LevelController", "ReloadLevel"), call("button_audio", "AudioSource", "Play")],
                     color=[0.06, 0.08, 0.14, 0.55], icon="assets/textures/icon_refresh.png")
    refresh["id"] = ids["refresh"]
    refresh["active"] = False
    return refresh


def settings_panel():
    def setting_row(label, term, tick_key, target, component):
        return ui(label + " Row", [rect((0.5, 1), pivot=(0.5, 1), size=(560, 110)), {"type": "RightToLeftMirror"}], [
            ui(label + " Label", [rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(380, 100))]
               + text(label, 46, WHITE, False, "MiddleLeft", term)),
            button(label + " Box", rect((1, 0.5), pivot=(1, 0.5), size=(96, 96)), None,
                   [call(target, component, "Toggle"), call("button_audio", "AudioSource", "Play")],
                   color=[0.06, 0.08, 0.14, 0.8]) | {"children": [
                       keyed(tick_key, label + " Tick", [fill_parent(10), image(TEAL, "assets/textures/tick.png")])]},
        ])

    # The panel is modal: a shade over the whole screen, first under the
    # panel's group so it fades with it, takes every touch outside the panel
    # and closes it.
    blocker = button("Settings Blocker", rect((0, 0), (1, 1), size=(6000, 6000)), None,
                     [call("settings_panel", "SettingsMenu", "Disable"), call("button_audio", "AudioSource", "Play")],
                     color=SHADE)
    blocker["components"][1] = image([0.04, 0.05, 0.10, 0.35], target=True)
    return keyed("settings_panel", "Settings Panel",
                 [rect((1, 1), pivot=(1, 1), pos=(-40, -400), size=(640, 1030)), {"type": "CanvasGroup"},
                  {"type": "SettingsMenu", "_size": [640, 1030], "_canvasGroup": ids["settings_panel"],
                   "_rectTransform": ids["settings_panel"]}], [
        blocker,
        ui("Settings Back", [fill_parent(), image(PANEL[:3] + [1], ROUNDED, sliced=True, target=True)]),
        ui("Settings Content", [fill_parent(40), {"type": "VerticalLayoutGroup", "_spacing": 22,
                                                  "_childAlignment": "UpperCenter",
                                                  "_childForceExpandHeight": False,
                                                  "_childControlHeight": False, "_childControlWidth": True}], [
            ui("Settings Title", [rect(size=(560, 80))] + text("Settings", 56, WHITE, True, term="SETTINGS")),
            setting_row("Vibration", "VIBRATION", "vibration_tick", "settings", "VibrationSettings"),
            setting_row("Screen shake", "SCREEN_SHAKE", "shake_tick", "settings", "ScreenShakeSettings"),
            setting_row("Sound", "SOUND", "sound_tick", "settings", "SoundSettings"),
            button("How To Play Button", rect(size=(560, 100)), "How to play",
                   [call("settings", "HowToPlay", "Open"), call("button_audio", "AudioSource", "Play")],
                   color=TEAL, label_size=42, term="HOW_TO_PLAY"),
            button("Privacy Button", rect(size=(560, 100)), "Privacy policy",
                   [call("settings", "PrivacyPolicy", "OnButtonClicked")], color=[0.25, 0.30, 0.45, 1],
                   label_size=42, term="PRIVACY_POLICY"),
            button("Reset Button", rect(size=(560, 100)), "Reset progress",
                   [call("settings", "ResetProgress", "Ask"), call("button_audio", "AudioSource", "Play")],
                   color=[0.55, 0.25, 0.30, 1], label_size=42, term="RESET_PROGRESS"),
            button("Restart Button", rect(size=(560, 100)), "Restart",
                   [call("settings", "RestartGame", "RestartGameClicked"), call("settings_panel", "SettingsMenu", "Disable")],
                   color=[0.25, 0.30, 0.45, 1], label_size=42, term="RESTART"),
        ]),
    ], active=False)


def reset_confirm():
    # Above the settings panel; its shade takes every touch while it asks.
    return keyed("reset_confirm", "Reset Confirm", [fill_parent(), {"type": "CanvasGroup"}], [
        ui("Reset Shade", [beyond_column(), image([0.04, 0.05, 0.10, 0.6], target=True)]),
        ui("Reset Dialog", [rect((0.5, 0.5), size=(820, 460)), image(PANEL, ROUNDED, sliced=True, target=True)], [
            ui("Reset Question", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(760, 140))]
               + text("Reset progress?", 64, WHITE, True, term="RESET_PROGRESS_CONFIRM")),
            button("Reset Yes Button", rect((0.5, 0), pivot=(0.5, 0), pos=(-190, 60), size=(330, 140)), "Yes",
                   [call("settings", "ResetProgress", "Confirm"), call("button_audio", "AudioSource", "Play")],
                   color=RED, label_size=58, term="YES"),
            button("Reset No Button", rect((0.5, 0), pivot=(0.5, 0), pos=(190, 60), size=(330, 140)), "No",
                   [call("settings", "ResetProgress", "Cancel"), call("button_audio", "AudioSource", "Play")],
                   color=[0.25, 0.30, 0.45, 1], label_size=58, term="NO"),
        ]),
    ], active=False)


def how_to_play():
    # Above the settings panel, like the reset question: the legend of what
    # the patterns and the special objects mean.
    rows = [("legend_stripes", [1.0, 0.58, 0.20, 1], "Striped: must fall off", "LEGEND_FALL"),
            ("legend_dots", [0.30, 0.80, 0.42, 1], "Dotted: must stay up", "LEGEND_STAY"),
            ("legend_frame", [0.55, 0.62, 0.80, 1], "Framed: either way", "LEGEND_EITHER"),
            ("legend_bomb", [0.95, 0.35, 0.30, 1], "Bomb: blows up when the ball hits it", "LEGEND_BOMB"),
            ("legend_glass", [0.70, 0.90, 1.0, 1], "Glass: breaks when the ball hits it", "LEGEND_GLASS"),
            ("legend_vortex", [0.62, 0.35, 0.95, 1], "Vortex: sends objects out of its twin", "LEGEND_VORTEX")]

    def row(k, icon, color, label, term):
        y = -170 - k * 150
        return ui("Legend Row %d" % k, [rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(820, 130)),
                                        {"type": "RightToLeftMirror"}], [
            ui("Legend Icon %d" % k, [rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(110, 110)),
                                      image(color, "assets/textures/%s.png" % icon)]),
            ui("Legend Text %d" % k, [rect((0, 0.5), pivot=(0, 0.5), pos=(140, 0), size=(680, 130))]
               + text(label, 42, WHITE, False, "MiddleLeft", term)),
        ])

    return keyed("how_to_play", "How To Play", [fill_parent(), {"type": "CanvasGroup"}], [
        shade_button("How To Play Shade", [call("settings", "HowToPlay", "Close"), call("button_audio", "AudioSource", "Play")],
                     [0.04, 0.05, 0.10, 0.6]),
        ui("How To Play Dialog", [rect((0.5, 0.5), size=(920, 1180)), image(PANEL[:3] + [1], ROUNDED, sliced=True,
                                                                              target=True)], [
            ui("How To Play Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(600, 100))]
               + text("How to play", 64, WHITE, True, term="HOW_TO_PLAY")),
            button("How To Play Close", rect((1, 1), pivot=(1, 1), pos=(-30, -30), size=(110, 110)), None,
                   [call("settings", "HowToPlay", "Close"), call("button_audio", "AudioSource", "Play")],
                   color=[0.25, 0.30, 0.45, 1], icon="assets/textures/icon_close.png"),
        ] + [row(k, *r) for k, r in enumerate(rows)]),
    ], active=False)


def start_panel():
    # Over the first level at launch: one full-screen button, so the tap that
    # hides it starts over the interface and never launches the ball.
    return keyed("start_panel", "Start Panel",
                 [fill_parent(), {"type": "CanvasGroup"}, {"type": "MainMenuController", "_group": ids["start_panel"]}], [
        shade_button("Start Button", [call("start_panel", "MainMenuController", "OnButtonClicked"),
                                      call("button_audio", "AudioSource", "Play")], [0.04, 0.05, 0.10, 0.45]),
        ui("Start Logo", [rect((0.5, 0.5), pos=(0, 420), size=(300, 300)), image(WHITE, "assets/textures/logo.png")]),
        ui("Start Title", [rect((0.5, 0.5), pos=(0, 170), size=(1000, 180))] + text("QUELLIX", 130, WHITE, True)),
        ui("Start Hint", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 420), size=(900, 140)),
                          image([0.06, 0.08, 0.14, 0.7], ROUNDED, sliced=True)], [
            ui("Start Hint Text", [fill_parent(16)] + text("Tap to play", 68, WHITE, True, term="TAP_TO_PLAY"))]),
    ])


def goal_message():
    # Under the level bar, shown for a moment as each level starts.
    return keyed("goal_message", "Goal Message",
                 [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -420), size=(940, 150)),
                  image([0.06, 0.08, 0.14, 0.8], ROUNDED, sliced=True),
                  {"type": "CanvasGroup", "_blocksRaycasts": False},
                  {"type": "TimedMessage", "_group": ids["goal_message"], "_duration": 2}], [
        keyed("goal_text", "Goal Text", [fill_parent(18)] + text("Knock every striped block off", 46, WHITE, True, shrink=True)),
    ], active=False)


def win_screen():
    # The controllers sit beside the panels they show: a panel that switches
    # itself off could not switch itself on again.
    return keyed("win_group", "Win Group", [fill_parent()], [
        keyed("win_panel", "Win Panel", [fill_parent(), {"type": "CanvasGroup"}], [
            ui("Win Shade", [beyond_column(), image([0.04, 0.05, 0.10, 0.35])]),
            ui("Win Title", [rect((0.5, 0.5), pos=(0, 420), size=(1000, 200))]
               + text("Level complete!", 110, WHITE, True, term="LEVEL_COMPLETE")),
            ui("Win Stars", [rect((0.5, 0.5), pos=(0, 240), size=(520, 150))], [
                ui("Star %d" % k, [rect((0.5, 0.5), pos=(x, y), size=(sz, sz)),
                                   image([1.0, 0.84, 0.29, 1], "assets/textures/star.png")])
                for k, (x, y, sz) in enumerate([(-170, -10, 130), (0, 15, 160), (170, -10, 130)])]),
            keyed("win_buttons", "Win Buttons", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 330), size=(620, 170)),
                                                 {"type": "CanvasGroup"}], [
                button("Next Button", fill_parent(), "Next", [call("level", "LevelController", "NextLevel"),
                                                               call("button_audio", "AudioSource", "Play")],
                       color=GREEN, label_size=72, term="NEXT"),
            ]),
        ]),
        ui("Win Screen", [{"type": "LevelWinController", "_myCanvasGroup": ids["win_panel"],
                           "_buttonCanvasGroup": ids["win_buttons"]}]),
    ], active=False)


def lose_screen():
    return keyed("lose_group", "Lose Group", [fill_parent()], [
        keyed("lose_panel", "Lose Panel", [fill_parent(), {"type": "CanvasGroup"}], [
            ui("Lose Shade", [beyond_column(), image([0.10, 0.04, 0.06, 0.40])]),
            ui("Lose Title", [rect((0.5, 0.5), pos=(0, 420), size=(1000, 200))]
               + text("Level failed", 110, WHITE, True, term="LEVEL_FAILED")),
        ]),
        keyed("retry_group", "Retry Offer", [rect((0.5, 0.5), pos=(0, 20), size=(760, 420)),
                                              image(PANEL, ROUNDED, sliced=True, target=True),
                                              {"type": "CanvasGroup"}], [
            ui("Retry Text", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(700, 120))]
               + text("One more shot?", 60, WHITE, True, term="ONE_MORE_SHOT")),
            button("Retry Button", rect((0.5, 0.5), pos=(0, -10), size=(600, 140)), "Watch ad",
                   [call("lose_controller", "LevelFailController", "OnRetryClicked"),
                    call("button_audio", "AudioSource", "Play")], color=ACCENT, label_size=58, term="WATCH_AD"),
            ui("Retry Timer Back", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(600, 26)),
                                    image([0.06, 0.08, 0.14, 0.8], ROUNDED, sliced=True), {"type": "RightToLeftMirror"}], [
                keyed("retry_timer", "Retry Timer", [fill_parent(4), image(ACCENT, None, _type="Filled",
                                                                            _fillMethod="Horizontal", _fillAmount=1)])]),
        ]),
        keyed("continue_group", "Continue Group", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 330), size=(620, 170)),
                                                    {"type": "CanvasGroup"}], [
            button("Try Again Button", fill_parent(), "Try again",
                   [call("level", "LevelController", "ReloadLevel"), call("button_audio", "AudioSource", "Play")],
                   color=RED, label_size=66, term="TRY_AGAIN"),
        ]),
        keyed("lose_controller", "Lose Screen",
              [{"type": "LevelFailController", "_myCanvasGroup": ids["lose_panel"], "_retryGroup": ids["retry_group"],
                "_continueGroup": ids["continue_group"], "_timerRetry": ids["retry_timer"],
                "_noVideoMessage": ids["no_video"]}]),
    ], active=False)


def no_video_message():
    # Outside the lose group, so it stays up if the screen changes under it.
    return keyed("no_video", "No Video Message",
                 [rect((0.5, 0.5), pos=(0, -330), size=(860, 150)), image([0.06, 0.08, 0.14, 0.92], ROUNDED, sliced=True),
                  {"type": "CanvasGroup", "_blocksRaycasts": False},
                  {"type": "TimedMessage", "_group": ids["no_video"], "_duration": 2}], [
        ui("No Video Text", [fill_parent(20)] + text("No video available right now", 46, WHITE, True, term="NO_VIDEO")),
    ], active=False)


def transition_cover():
    # The cover is three screens wide so every slide position hides the view.
    return keyed("cover", "Transition Cover", [rect((1, 1), pivot=(0, 0.5), size=(3400, 4200)),
                                                image([0, 0, 0, 0], target=True)], [
        keyed("cover_win", "Cover Win", [fill_parent(), image(WHITE, "assets/textures/transition_win.png")]),
        keyed("cover_lose", "Cover Lose", [fill_parent(), image(WHITE, "assets/textures/transition_lose.png")]),
        ui("Cover Mark", [rect((0.5, 0.5), pos=(0, 0), size=(260, 260)), image([1, 1, 1, 0.9], "assets/textures/logo.png")]),
    ])


def debug_panel():
    # Shown by the right mouse button, and only with `quellix play --debug`.
    return keyed("debug_panel", "Debug Panel", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 260), size=(900, 190)),
                                                image(PANEL, ROUNDED, sliced=True, target=True)], [
        keyed("debug_input", "Level Index", [rect((0, 0.5), pivot=(0, 0.5), pos=(25, 0), size=(200, 120)),
                                            image([0.06, 0.08, 0.14, 1], ROUNDED, sliced=True, target=True),
                                            {"type": "InputField", "_contentType": "IntegerNumber",
                                             "_textComponent": ids("debug_input_text")}], [
            {"id": ids["debug_input_text"], "name": "Level Index Text",
             "components": [fill_parent(10)] + text("0", 52, WHITE, True)}]),
        button("Debug Load", rect((0, 0.5), pivot=(0, 0.5), pos=(245, 0), size=(200, 120)), "Load",
               [call("debug", "DebugController", "LoadLevel")], color=TEAL, label_size=44),
        button("Debug Previous", rect((0, 0.5), pivot=(0, 0.5), pos=(465, 0), size=(190, 120)), "<",
               [call("debug", "DebugController", "LoadPreviousLevel")], color=[0.25, 0.30, 0.45, 1], label_size=60),
        button("Debug Next", rect((0, 0.5), pivot=(0, 0.5), pos=(675, 0), size=(190, 120)), ">",
               [call("debug", "DebugController", "LoadNextLevel")], color=[0.25, 0.30, 0.45, 1], label_size=60),
    ], active=False)


if __name__ == "__main__":
    write("assets/scenes/boot.json", boot_scene())
    write("assets/scenes/game.json", game_scene())
    build = ["assets/scenes/boot.json", "assets/scenes/game.json"] + [
        "assets/scenes/levels/%s.json" % name for name in LEVEL_NAMES]
    write("assets/build.json", {"scenes": build})
