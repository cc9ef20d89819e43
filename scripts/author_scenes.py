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
import math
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
SKY = [0.55, 0.72, 0.92, 1]  # the game camera's background, behind piece swatches
BUTTON_PAD = (30, 14)  # a button label's inset from its edges, in reference pixels


def prefab_color(name):
    """The colour a prefab's first material is drawn in, so the interface shows pieces as the level does."""
    with open(os.path.join(ROOT, "assets", "prefabs", name + ".json")) as f:
        doc = json.load(f)

    def find(o):
        for c in o.get("components", []):
            color = c.get("_material", {}).get("colors", {}).get("_Color")
            if color is not None:
                return color
        for child in o.get("children", []):
            found = find(child)
            if found is not None:
                return found
        return None

    color = find(doc["objects"][0])
    if isinstance(color, str):
        h = color.lstrip("#")
        color = [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)] + [1]
    return [round(c, 4) for c in color]


# Each kind of piece as the interface shows it: prefab, swatch picture, legend term and text.
PIECES = [("must_fall", "block_fall", "piece_stripes", "LEGEND_FALL", "Striped: must fall off"),
          ("must_stay", "block_stay", "piece_dots", "LEGEND_STAY", "Dotted: must stay up"),
          ("either_way", "block_either", "piece_frame", "LEGEND_EITHER", "Framed: either way"),
          ("bomb", "bomb", "legend_bomb", "LEGEND_BOMB", "Bomb: blows up when the ball hits it"),
          ("glass", "glass", "legend_glass", "LEGEND_GLASS", "Glass: breaks when the ball hits it"),
          ("vortex", "vortex", "legend_vortex", "LEGEND_VORTEX", "Vortex: sends objects out of its twin")]


def swatch(name, prefab, picture, size):
    """A piece on the sky it is seen against, in its own colour and pattern."""
    color = prefab_color(prefab)
    color = color[:3] + [max(color[3], 0.8)]
    return ui(name, [rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(size, size)), image(SKY, ROUNDED, sliced=True)], [
        ui(name + " Piece", [fill_parent(size * 0.1), image(color, "assets/textures/%s.png" % picture)],
           key=name + " Piece")])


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
    # A key named up front (so a component could refer to it) keeps its id.
    o = {"id": ids.named[key] if key in ids.named else ids(key), "name": name, "components": components}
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
        # Inset, so a label that wraps to two lines keeps clear of the button's edges.
        children.append(ui(name + " Label", [rect((0, 0), (1, 1), size=(-2 * BUTTON_PAD[0], -2 * BUTTON_PAD[1]))]
                           + text(label, label_size, WHITE, True, term=term)))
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
              "ads", "ads_controller", "notifications", "shake", "save", "effects", "goal", "progress"]:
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
         "components": [{"type": "ScreenShakeController", "_cam": ids["camera"], "_maxIntensity": 2.6,
                         "_shakeCurve": curve((0, 0, 1.5, 1.5), (1, 1, 0.5, 0)),
                         "_decreaseCurve": curve((0, 0.9, 0, 0), (1, 1.5, 0, 0)),
                         "_increaseCurve": curve((0, 0.4, 0, 0), (1, 0.15, 0, 0))}]},
        {"id": ids["level"], "name": "Level Controller",
         "components": [{"type": "LevelController", "_consideredFallenTransform": ids["fall"],
                         "_levelsScenes": levels,
                         "_currentLevelLabel": ids["current_label"], "_nextLevelLabel": ids["next_label"],
                         "_progressionBar": ids["progress_fill"], "_winGroup": ids["win_group"],
                         "_looseGroup": ids["lose_group"], "_winAudio": ids["win_audio"],
                         "_looseAudio": ids["lose_audio"], "_transitionSound": ids["transition_audio"],
                         "_levelWinParticles": ids["confetti"], "_roundLabel": ids["round_label"]}]},
        {"id": ids["save"], "name": "Save", "components": [{"type": "SaveManager"}]},
        {"id": ids["win_audio"], "name": "Win Sound", "components": [{"type": "AudioSource", "_clip": "assets/sounds/win.wav"}]},
        {"id": ids["lose_audio"], "name": "Lose Sound", "components": [{"type": "AudioSource", "_clip": "assets/sounds/lose.wav"}]},
        {"id": ids["transition_audio"], "name": "Transition Sound",
         "components": [{"type": "AudioSource", "_clip": "assets/sounds/transition.wav"}]},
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
         "components": [{"type": "LevelGoal", "_panel": ids["goal_message"], "_label": ids["goal_text"],
                         "_hint": ids["goal_hint"], "_cards": ids["goal_cards"],
                         "_hideWhileActive": [ids["start_panel"], ids["settings_panel"], ids["reset_confirm"],
                                              ids["how_to_play"], ids["finale_page"], ids["map_page"],
                                              ids["restart_confirm"]]}]},
        progress_object(),
        {"id": ids["settings"], "name": "Settings",
         "components": [{"type": "VibrationSettings", "_tick": ids["vibration_tick"]},
                        {"type": "ScreenShakeSettings", "_tick": ids["shake_tick"]},
                        {"type": "SoundSettings", "_tick": ids["sound_tick"]},
                        {"type": "HowToPlay", "_page": ids["how_to_play"]},
                        {"type": "PrivacyPolicy"},
                        {"type": "RestartGame", "_confirmPanel": ids["restart_confirm"],
                         "_continueButton": ids["restart_continue"], "_continueLabel": ids["restart_continue_label"]},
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
    # The ball's first hit: bright sparks thrown wide, and slower dust.
    sparks = burst_particles("Hit Sparks", [[1, 0.95, 0.75, 1], [1, 0.7, 0.3, 1], [1, 1, 1, 1]], [0.25, 0.5],
                             [4, 9], [0.06, 0.14], gravity=0.6, drag=1.5, radius=0.15, fade_at=0.4)
    burst = burst_particles("Vortex Burst", [[0.62, 0.35, 0.95, 1], [0.85, 0.6, 1, 1]], [0.3, 0.6], [1.5, 3],
                            [0.06, 0.12], drag=2, radius=0.3)
    sound = lambda name, clip, volume=1.0: {"id": ids(name), "name": name.title().replace("_", " "),
                                            "components": [{"type": "AudioSource", "_clip": "assets/sounds/%s.wav" % clip,
                                                            "_volume": volume}]}
    # Levels are in the files (scripts/make_assets.py); every source plays at full volume.
    audio = [sound("explosion_audio", "explosion"), sound("glass_audio", "glass"), sound("vortex_audio", "vortex"),
             sound("knock_audio", "knock")]
    effects = {"id": ids["effects"], "name": "Level Effects",
               "components": [{"type": "LevelEffects", "_flash": flash["id"], "_debris": debris["id"],
                               "_shards": shards["id"], "_vortexBurst": burst["id"], "_hitSparks": sparks["id"],
                               "_explosionAudio": ids["explosion_audio"], "_glassAudio": ids["glass_audio"],
                               "_vortexAudio": ids["vortex_audio"], "_knockAudio": ids["knock_audio"]}],
               "children": [flash, debris, shards, burst, sparks]}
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
              "how_to_play", "start_panel", "goal_message", "goal_text", "goal_hint", "lose_reason", "settings_button", "map_button",
              "canvas",
              "column"]:
        ids(k)
    for k in PROGRESS_KEYS:
        ids(k)
    # Drawn in this order: the settings panel and its question come above the
    # end screens, and the cover above everything but the debug panel, which
    # must take taps while a level slides in.
    # Every screen lives in the column (a centred portrait strip on landscape
    # screens); only the cover spans the whole window.
    column = keyed("column", "Column", [fill_parent()],
                   [top_bar(), round_label(), settings_button(), map_button(), refresh_button(), goal_message(),
                    win_screen(), lose_screen(), no_video_message(), start_panel(), finale_page(), level_map_page(),
                    settings_panel(), reset_confirm(), restart_confirm(), how_to_play()])
    return keyed("canvas", "Canvas", [rect(size=(0, 0)), {"type": "Canvas", "_referenceResolution": [1080, 1920],
                                                          "_matchWidthOrHeight": 0.5},
                                      {"type": "ScreenFit", "_canvas": ids["canvas"], "_column": ids["column"],
                                       "_windowCorners": [ids["settings_button"], ids["map_button"], ids["refresh"],
                                                          ids["settings_panel"]]}],
                 [column, transition_cover(), debug_panel()])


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
                  icon="assets/textures/icon_settings.png", key="settings_button")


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
    # Far past the panel on every side: on landscape screens it sits in the window's corner.
    blocker = button("Settings Blocker", rect((0, 0), (1, 1), size=(20000, 20000)), None,
                     [call("settings_panel", "SettingsMenu", "Disable"), call("button_audio", "AudioSource", "Play")],
                     color=SHADE)
    blocker["components"][1] = image([0.04, 0.05, 0.10, 0.35], target=True)
    blocker["id"] = ids("settings_blocker")
    return keyed("settings_panel", "Settings Panel",
                 [rect((1, 1), pivot=(1, 1), pos=(-40, -400), size=(640, 1030)), {"type": "CanvasGroup"},
                  {"type": "BackKey", "_button": ids["settings_blocker"]},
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
            button("Restart Button", rect(size=(560, 100)), "Back to level 1",
                   [call("settings", "RestartGame", "Ask"), call("button_audio", "AudioSource", "Play")],
                   color=[0.25, 0.30, 0.45, 1], label_size=42, term="BACK_TO_LEVEL_ONE"),
        ]),
    ], active=False)


def reset_confirm():
    # Above the settings panel; its shade takes every touch while it asks.
    return keyed("reset_confirm", "Reset Confirm", [fill_parent(), {"type": "CanvasGroup"},
                                                    {"type": "BackKey", "_button": ids("reset_no")}], [
        ui("Reset Shade", [beyond_column(), image([0.04, 0.05, 0.10, 0.6], target=True)]),
        ui("Reset Dialog", [rect((0.5, 0.5), size=(820, 460)), image(PANEL[:3] + [1], ROUNDED, sliced=True, target=True)], [
            ui("Reset Question", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(760, 140))]
               + text("Reset progress?", 64, WHITE, True, term="RESET_PROGRESS_CONFIRM")),
            button("Reset Yes Button", rect((0.5, 0), pivot=(0.5, 0), pos=(-190, 60), size=(330, 140)), "Yes",
                   [call("settings", "ResetProgress", "Confirm"), call("button_audio", "AudioSource", "Play")],
                   color=RED, label_size=58, term="YES"),
            button("Reset No Button", rect((0.5, 0), pivot=(0.5, 0), pos=(190, 60), size=(330, 140)), "No",
                   [call("settings", "ResetProgress", "Cancel"), call("button_audio", "AudioSource", "Play")],
                   color=[0.25, 0.30, 0.45, 1], label_size=58, term="NO", key="reset_no"),
        ]),
    ], active=False)


def how_to_play():
    # Above the settings panel, like the reset question: the legend of what
    # the patterns and the special objects mean.
    def row(k, kind, prefab, picture, term, label):
        y = -170 - k * 150
        return ui("Legend Row %d" % k, [rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(820, 130)),
                                        {"type": "RightToLeftMirror"}], [
            swatch("Legend Icon %d" % k, prefab, picture, 116),
            ui("Legend Text %d" % k, [rect((0, 0.5), pivot=(0, 0.5), pos=(140, 0), size=(680, 130))]
               + text(label, 42, WHITE, False, "MiddleLeft", term)),
        ])

    return keyed("how_to_play", "How To Play", [fill_parent(), {"type": "CanvasGroup"},
                                                {"type": "BackKey", "_button": ids("how_to_play_close")}], [
        shade_button("How To Play Shade", [call("settings", "HowToPlay", "Close"), call("button_audio", "AudioSource", "Play")],
                     [0.04, 0.05, 0.10, 0.6]),
        ui("How To Play Dialog", [rect((0.5, 0.5), size=(920, 1180)), image(PANEL[:3] + [1], ROUNDED, sliced=True,
                                                                              target=True)], [
            ui("How To Play Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(600, 100))]
               + text("How to play", 64, WHITE, True, term="HOW_TO_PLAY")),
            button("How To Play Close", rect((1, 1), pivot=(1, 1), pos=(-30, -30), size=(110, 110)), None,
                   [call("settings", "HowToPlay", "Close"), call("button_audio", "AudioSource", "Play")],
                   color=[0.25, 0.30, 0.45, 1], icon="assets/textures/icon_close.png", key="how_to_play_close"),
        ] + [row(k, *p) for k, p in enumerate(PIECES)]),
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


def first_levels():
    """The index of the first level that has each kind of piece, by the prefabs the level files place."""
    kinds = [(p[1], p[0]) for p in PIECES]
    first = {}

    def walk(objects, index):
        for o in objects:
            base = os.path.basename(o.get("prefab", ""))
            for prefix, kind in kinds:
                if base.startswith(prefix):
                    first.setdefault(kind, index)
            walk(o.get("children", []), index)

    for index, name in enumerate(LEVEL_NAMES):
        with open(os.path.join(ROOT, "assets", "scenes", "levels", name + ".json")) as f:
            walk(json.load(f).get("objects", []), index)
    return first


def goal_message():
    # Under the level bar from the moment the level is playable until the
    # first throw: the goal line, on the first level how to throw, and a card
    # for each kind of piece the player meets for the first time.
    dark = [0.06, 0.08, 0.14, 0.8]

    first = first_levels()

    def card(kind, prefab, picture, term, label):
        return ui("Piece Card " + kind, [rect(size=(820, 130)), image(PANEL, ROUNDED, sliced=True),
                                         {"type": "PieceCard", "_piece": kind, "_swatch": ids["card " + kind],
                                          "_firstLevel": first.get(kind, -1)},
                                         {"type": "RightToLeftMirror"}], [
            ui("Piece Card Swatch " + kind, [rect((0, 0.5), pivot=(0, 0.5), pos=(16, 0), size=(100, 100)),
                                             image(SKY, ROUNDED, sliced=True)], [
                keyed("card " + kind, "Piece Card Piece " + kind,
                      [fill_parent(10), image(prefab_color(prefab), "assets/textures/%s.png" % picture)])]),
            ui("Piece Card New " + kind, [rect((0, 0.5), pivot=(0, 0.5), pos=(136, 0), size=(150, 96)),
                                          image(ACCENT, ROUNDED, sliced=True)], [
                ui("Piece Card New Text " + kind, [fill_parent(8)] + text("New", 40, WHITE, True, term="NEW_PIECE"))]),
            ui("Piece Card Text " + kind, [rect((0, 0.5), pivot=(0, 0.5), pos=(302, 0), size=(500, 116))]
               + text(label, 38, WHITE, False, "MiddleLeft", term)),
        ], active=False)

    for kind, *_ in PIECES[1:]:
        ids("card " + kind)
    cards = [card(*p) for p in PIECES[1:]]
    ids.named["goal_cards"] = [c["id"] for c in cards]
    return keyed("goal_message", "Goal Message",
                 [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -420), size=(940, 700)),
                  {"type": "CanvasGroup", "_blocksRaycasts": False},
                  {"type": "VerticalLayoutGroup", "_spacing": 16, "_childAlignment": "UpperCenter",
                   "_childForceExpandHeight": False, "_childForceExpandWidth": False,
                   "_childControlHeight": False, "_childControlWidth": False}], [
        ui("Goal Line", [rect(size=(940, 150)), image(dark, ROUNDED, sliced=True)], [
            keyed("goal_text", "Goal Text", [fill_parent(24)] + text("Knock every striped block off", 46, WHITE, True,
                                                                     shrink=True))]),
        keyed("goal_hint", "Goal Hint", [rect(size=(940, 150)), image(dark, ROUNDED, sliced=True)], [
            ui("Goal Hint Text", [fill_parent(20)] + text("Tap where you want to throw. You have one ball.", 38, TEAL,
                                                          True, term="GOAL_HINT"))], active=False),
    ] + cards, active=False)


def win_screen():
    # The controllers sit beside the panels they show: a panel that switches
    # itself off could not switch itself on again.
    return keyed("win_group", "Win Group", [fill_parent()], [
        keyed("win_panel", "Win Panel", [fill_parent(), {"type": "CanvasGroup"}], [
            ui("Win Shade", [beyond_column(), image([0.04, 0.05, 0.10, 0.35])]),
            ui("Win Title", [rect((0.5, 0.5), pos=(0, 420), size=(1000, 200))]
               + text("Level complete!", 110, WHITE, True, term="LEVEL_COMPLETE")),
            win_stars(),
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
            ui("Lose Title", [rect((0.5, 0.5), pos=(0, 450), size=(1000, 180))]
               + text("Level failed", 110, WHITE, True, term="LEVEL_FAILED")),
            keyed("lose_reason", "Lose Reason", [rect((0.5, 0.5), pos=(0, 310), size=(940, 90))]
                  + text("Striped blocks are still up", 50, [1.0, 0.82, 0.78, 1], True, shrink=True)),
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
                "_noVideoMessage": ids["no_video"], "_reasonLabel": ids["lose_reason"]}]),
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
                                                image(PANEL, ROUNDED, sliced=True, target=True), {"type": "BackKey"}], [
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


# ------------------------------------------------------------------ progress: stars, map, finale, restart

PROGRESS_KEYS = ["round_label", "win_star_0", "win_star_1", "win_star_2", "stars_caption", "map_page", "map_scroll",
                 "map_content", "finale_page", "finale_stars", "finale_round", "restart_confirm", "restart_continue",
                 "restart_continue_label"]
GOLD = [1.0, 0.84, 0.29, 1]
MAP_ROW = 230         # canvas units from one level's node to the next
MAP_TOP = 170         # room above the first node
MAP_HEADER = 230      # the map's title bar


def progress_object():
    return {"id": ids["progress"], "name": "Progress",
            "components": [{"type": "LevelStars", "_stars": [ids["win_star_%d" % k] for k in range(3)],
                            "_caption": ids["stars_caption"]},
                           {"type": "LevelMap", "_page": ids["map_page"], "_scroll": ids["map_scroll"]},
                           {"type": "Finale", "_page": ids["finale_page"], "_starsLabel": ids["finale_stars"],
                            "_roundLabel": ids["finale_round"], "_confetti": ids["confetti"],
                            "_sound": ids["win_audio"]}]}


def round_label():
    # Under the progress bar from the second round on ("Round 2").
    return ui("Round Row", [rect((0, 1), (1, 1), (0.5, 1), (0, -232), (0, 60))], [
        keyed("round_label", "Round Label", [rect((0.5, 0.5), size=(260, 56)),
                                             image([0.06, 0.08, 0.14, 0.7], ROUNDED, sliced=True)], [
            ui("Round Label Text", [fill_parent(6)] + text("Round 2", 34, WHITE, True, shrink=True))], active=False),
    ])


def map_button():
    # Beside the gear: the level map.
    return button("Map Button", rect((1, 1), pivot=(1, 1), pos=(-190, -250), size=(130, 130)), None,
                  [call("progress", "LevelMap", "Open"), call("button_audio", "AudioSource", "Play")],
                  color=[0.06, 0.08, 0.14, 0.55], icon="assets/textures/icon_map.png", key="map_button")


def win_stars():
    # Filled by LevelStars at each win: earned stars gold, the others dim.
    return ui("Win Stars", [rect((0.5, 0.5), pos=(0, 240), size=(520, 150)), {"type": "RightToLeftMirror"}], [
        keyed("win_star_%d" % k, "Star %d" % k, [rect((0.5, 0.5), pos=(x, y), size=(sz, sz)),
                                                 image(GOLD, "assets/textures/star.png")])
        for k, (x, y, sz) in enumerate([(-170, -10, 130), (0, 15, 160), (170, -10, 130)])] + [
        keyed("stars_caption", "Stars Caption", [rect((0.5, 0), pivot=(0.5, 1), pos=(0, -20), size=(940, 70))]
              + text("First ball: 3 stars!", 42, WHITE, True, shrink=True)),
    ])


def map_x(k):
    # The path winds from side to side.
    return round(260 * math.sin(k * math.pi / 4))


def map_node(k):
    y = -(MAP_TOP + k * MAP_ROW)
    stars = ui("Stars", [rect((0.5, 0.5), pos=(0, -100), size=(170, 52))], [
        ui("Star %d" % j, [rect((0.5, 0.5), pos=(x, 0), size=(48, 48)), image(GOLD, "assets/textures/star.png")])
        for j, x in enumerate([-54, 0, 54])])
    node = button("Map Level %d" % (k + 1), rect((0.5, 1), pos=(map_x(k), y), size=(150, 150)), None,
                  [call("progress", "LevelMap", "Play", k), call("button_audio", "AudioSource", "Play")],
                  color=TEAL)
    node["components"][1] = image(TEAL, "assets/textures/map_node.png", target=True)
    node["children"] = [
        ui("Number", [fill_parent()] + text(str(k + 1), 64, WHITE, True)),
        ui("Lock", [rect((0.5, 0.5), size=(76, 76)), image([1, 1, 1, 0.75], "assets/textures/icon_lock.png")],
           active=False),
        ui("Marker", [rect((0.5, 0.5), size=(196, 196)), image(WHITE, "assets/textures/map_ring.png")], active=False),
        stars,
    ]
    return node


def map_path(count):
    # A dot between neighbouring nodes, in the gap under the stars.
    dots = []
    for k in range(count - 1):
        f = 0.6
        x = map_x(k) + (map_x(k + 1) - map_x(k)) * f
        y = -(MAP_TOP + (k + f) * MAP_ROW)
        dots.append(ui("Path Dot", [rect((0.5, 1), pos=(round(x), round(y)), size=(18, 18)),
                                    image([1, 1, 1, 0.35], "assets/textures/map_dot.png")]))
    return ui("Map Path", [fill_parent()], dots)


def level_map_page():
    count = len(LEVEL_NAMES)
    height = MAP_TOP + (count - 1) * MAP_ROW + 260
    header_back = ui("Map Header Back", [rect((0, 0), (1, 1), pos=(0, 1500), size=(6000, 3000)),
                                         image(PANEL[:3] + [1], target=True)])
    return keyed("map_page", "Level Map", [fill_parent(), {"type": "CanvasGroup"},
                                           {"type": "BackKey", "_button": ids("map_close")}], [
        ui("Map Back", [beyond_column(), image([0.09, 0.11, 0.19, 1], target=True)]),
        keyed("map_scroll", "Map Scroll", [rect((0, 0), (1, 1), pos=(0, -MAP_HEADER / 2), size=(0, -MAP_HEADER)),
                                           image([0, 0, 0, 0], target=True),
                                           {"type": "ScrollRect", "_content": ids["map_content"]}], [
            keyed("map_content", "Map Content", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, height)),
                                                 {"type": "RightToLeftMirror", "_deep": True}],
                  [map_path(count)] + [map_node(k) for k in range(count)]),
        ]),
        ui("Map Header", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, MAP_HEADER)), {"type": "RightToLeftMirror"}], [
            header_back,
            ui("Map Title", [rect((0.5, 0.5), pos=(0, -10), size=(700, 110))] + text("Levels", 72, WHITE, True, term="LEVELS")),
            button("Map Close", rect((1, 0.5), pivot=(1, 0.5), pos=(-40, -10), size=(120, 120)), None,
                   [call("progress", "LevelMap", "Close"), call("button_audio", "AudioSource", "Play")],
                   color=[0.25, 0.30, 0.45, 1], icon="assets/textures/icon_close.png", key="map_close"),
        ]),
    ], active=False)


def finale_page():
    # After the last level: the whole list done, then the next round.
    return keyed("finale_page", "Finale", [fill_parent(), {"type": "CanvasGroup"},
                                           {"type": "BackKey", "_button": ids("finale_continue")}], [
        ui("Finale Shade", [beyond_column(), image([0.04, 0.05, 0.10, 0.72], target=True)]),
        ui("Finale Star", [rect((0.5, 0.5), pos=(0, 480), size=(380, 380)), image(GOLD, "assets/textures/star.png")]),
        ui("Finale Title", [rect((0.5, 0.5), pos=(0, 170), size=(980, 240))]
           + text("You finished every level!", 92, WHITE, True, term="FINALE_TITLE")),
        ui("Finale Stars", [rect((0.5, 0.5), pos=(0, -10), size=(560, 110)),
                            image([0.06, 0.08, 0.14, 0.8], ROUNDED, sliced=True)], [
            ui("Finale Stars Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(80, 80)),
                                     image(GOLD, "assets/textures/star.png")]),
            keyed("finale_stars", "Finale Stars Text", [rect((0, 0), (1, 1), pos=(50, 0), size=(-140, 0))]
                  + text("180 / 180", 60, WHITE, True)),
        ]),
        keyed("finale_round", "Finale Round", [rect((0.5, 0.5), pos=(0, -170), size=(940, 150))]
              + text("Round 2 starts now: every level again, from the first.", 44, WHITE, False, shrink=True)),
        button("Finale Map Button", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 530), size=(520, 120)), "Level map",
               [call("progress", "Finale", "Close"), call("progress", "LevelMap", "Open"),
                call("button_audio", "AudioSource", "Play")], color=TEAL, label_size=48, term="LEVEL_MAP"),
        button("Finale Continue Button", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 330), size=(620, 170)), "Keep playing",
               [call("progress", "Finale", "Close"), call("button_audio", "AudioSource", "Play")],
               color=GREEN, label_size=64, term="KEEP_PLAYING", key="finale_continue"),
    ], active=False)


def restart_confirm():
    # Above the settings panel like the reset question; it says what is kept,
    # and offers the highest level reached when the player is below it.
    restart_calls = lambda operation: [call("settings", "RestartGame", operation),
                                       call("settings_panel", "SettingsMenu", "Disable"),
                                       call("button_audio", "AudioSource", "Play")]
    return keyed("restart_confirm", "Restart Confirm", [fill_parent(), {"type": "CanvasGroup"},
                                                        {"type": "BackKey", "_button": ids("restart_no")}], [
        ui("Restart Shade", [beyond_column(), image([0.04, 0.05, 0.10, 0.6], target=True)]),
        ui("Restart Dialog", [rect((0.5, 0.5), size=(860, 720)), image(PANEL[:3] + [1], ROUNDED, sliced=True, target=True)], [
            ui("Restart Question", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -45), size=(780, 110))]
               + text("Back to level 1?", 64, WHITE, True, term="BACK_TO_LEVEL_ONE_CONFIRM")),
            ui("Restart Note", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -160), size=(760, 130))]
               + text("Your stars and the highest level you reached are kept.", 40, WHITE, False,
                      term="RESTART_KEEPS")),
            keyed("restart_continue", "Restart Continue Button",
                  [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 230), size=(780, 130)),
                   image(ACCENT, ROUNDED, sliced=True, target=True),
                   {"type": "Button", "_normalColor": WHITE, "_pressedColor": [0.8, 0.8, 0.8, 1],
                    "_disabledColor": [0.6, 0.6, 0.6, 0.6], "_onClick": restart_calls("ContinueFromHighest")}], [
                keyed("restart_continue_label", "Restart Continue Label",
                      [rect((0, 0), (1, 1), size=(-2 * BUTTON_PAD[0], -2 * BUTTON_PAD[1]))]
                      + text("Continue at level 12", 46, WHITE, True, shrink=True))], active=False),
            button("Restart Yes Button", rect((0.5, 0), pivot=(0.5, 0), pos=(-185, 60), size=(340, 140)), "Yes",
                   restart_calls("Confirm"), color=RED, label_size=58, term="YES"),
            button("Restart No Button", rect((0.5, 0), pivot=(0.5, 0), pos=(185, 60), size=(340, 140)), "No",
                   [call("settings", "RestartGame", "Cancel"), call("button_audio", "AudioSource", "Play")],
                   color=[0.25, 0.30, 0.45, 1], label_size=58, term="NO", key="restart_no"),
        ]),
    ], active=False)


if __name__ == "__main__":
    write("assets/scenes/boot.json", boot_scene())
    write("assets/scenes/game.json", game_scene())
    build = ["assets/scenes/boot.json", "assets/scenes/game.json"] + [
        "assets/scenes/levels/%s.json" % name for name in LEVEL_NAMES]
    write("assets/build.json", {"scenes": build})
