/*
 * Counts managed initialisations in static counters shared by all reporters, which the tally reads
 * in LateUpdate. The total keeps growing, while the frame count restarts after each report.
 */
#include "toolkit/examples/init_reporter.h"

#include "platform/core/event_stream.h"
#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"

namespace Orvane::Examples {

void InitReporter::OnManagedInit() {
    ++framesInits, ++totalInits;
    MB::ManagedBehaviour::OnManagedInit();
}

void InitTally::LateUpdate() {
    if (InitReporter::framesInits == 0) return;
    auto* o = MB::ManagedBehaviourOrchestrator::Instance();
    const int pending = o->CallbackArray(MB::CallbackType::Init)->CurrentRegisteredBehaviours();
    platform::EventStream::Emit("managed_init", {{"count", InitReporter::framesInits},
                                                 {"total", InitReporter::totalInits},
                                                 {"pending", pending}});
    // Without this reset, later frames would report the same initialisations again.
    InitReporter::framesInits = 0;
}

}  // namespace Orvane::Examples
