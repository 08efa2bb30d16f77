/*
 * Turns each ad conversion report into one log line with its id, label and value.
 */
#include "platform/services/LoggingAdConversionReporter.h"

#include "platform/foundation/Log.h"

namespace platform::services {

void LoggingAdConversionReporter::report(const std::string& conversionID, const std::string& label,
                                         const std::string& value, bool repeatable) {
  // Ends with "(repeatable)" or "(once)", depending on the repeatable flag.
  Log::write("Ad conversion: " + Log::outside(conversionID) + " label \"" + Log::outside(label) +
             "\" value \"" + Log::outside(value) + "\"" +
             (repeatable ? " (repeatable)" : " (once)"));
}

}  // namespace platform::services
