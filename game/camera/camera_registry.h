#pragma once
// Registers CameraController and ScreenShakeController.
void RegisterCamera();
