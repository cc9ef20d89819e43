/*
 * Registers the managed-behaviour example components under their class names: the initialisation
 * reporter with its tally, and the spark with the emitter that creates it.
 */
#include "toolkit/examples/managed_examples_registry.h"

#include "platform/scene/component_registry.h"
#include "toolkit/examples/init_reporter.h"
#include "toolkit/examples/pooled_spark.h"

namespace Orvane::Examples {

void RegisterManagedExamples() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<InitReporter>("InitReporter");
    ComponentRegistry::Register<InitTally>("InitTally");
    ComponentRegistry::Register<Spark>("Spark");
    ComponentRegistry::Register<SparkEmitter>("SparkEmitter");
}

}  // namespace Orvane::Examples
