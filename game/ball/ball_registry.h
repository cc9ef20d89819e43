#pragma once
// Registers BallController.
void RegisterBall();
