// JavaScript the web build links (--js-library): what the page changes in
// emscripten's own functions.
mergeInto(LibraryManager.library, {
  // SDL's audio calls these from its own JavaScript (emscripten's SDL port
  // adds them the same way); this function is always linked, so they come with it.
  emscripten_get_device_pixel_ratio__deps: ['$autoResumeAudioContext', '$dynCall'],
  // The canvas gets devicePixelRatio pixels to a CSS pixel, but no more than
  // Module.maxPixelRatio (the page's cap), so the fill cost stays sane on
  // phones whose ratio is 3 or 4. SDL sizes the canvas and the drawable with it.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    var cap = Module['maxPixelRatio'] || ratio;
    return Math.min(ratio, cap);
  },
});
