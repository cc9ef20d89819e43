/*
 * Keeps the number of the latest SIGINT or SIGTERM in one flag, which the handler sets and the run
 * polls through Received until Clear resets it.
 */
#include "platform/app/quit_signals.h"

#include <SDL.h>

#include <csignal>

namespace platform {
namespace {
volatile std::sig_atomic_t g_signal = 0;

// Does nothing but store a number: logging or allocating here could deadlock with the code it
// interrupted.
extern "C" void OnQuitSignal(int signal) { g_signal = signal; }
}  // namespace

void QuitSignals::Install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void QuitSignals::Uninstall() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

int QuitSignals::Received() { return g_signal; }
void QuitSignals::Clear() { g_signal = 0; }

}  // namespace platform
