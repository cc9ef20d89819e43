#pragma once
// AsyncOperation: progress of a scene load or unload. A load holds at 0.9
// while activation is held back, then integrates and reports done.
#include <string>

namespace platform {

class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    // Set when the operation ended without doing its work (a bad file, say).
    bool Failed() const { return _failed; }
    const std::string& Error() const { return _error; }

private:
    friend class SceneManager;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    bool _failed = false;
    std::string _error;
};

}  // namespace platform
