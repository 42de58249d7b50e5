// libFuzzer entry for the iCalendar reader: any bytes must parse without a crash, a leak or
// undefined behaviour.
#include "integrations/IcsParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IcsParser parser;
    parser.parse(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const IcsEvent &event : parser.events()) {
        // Every accepted event has a usable start, and a date-time end never comes without a date.
        if (!event.start.isUsable() || (event.end.dateTime.isValid() && !event.end.isUsable()))
            __builtin_trap();
    }
    return 0;
}
