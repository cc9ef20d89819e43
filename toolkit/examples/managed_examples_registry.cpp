/*
 * Registers the managed-behaviour example components by name through static constants; each passes
 * the name alone, so no operations are published with them.
 */
#include "platform/scene/component_registry.h"
#include "toolkit/examples/init_reporter.h"
#include "toolkit/examples/pooled_spark.h"

namespace Orvane::Examples {

namespace {
const platform::ComponentRegistrar<InitReporter> kInitReporter("InitReporter");
const platform::ComponentRegistrar<InitTally> kInitTally("InitTally");
const platform::ComponentRegistrar<Spark> kSpark("Spark");
const platform::ComponentRegistrar<SparkEmitter> kSparkEmitter("SparkEmitter");
}  // namespace

}  // namespace Orvane::Examples
