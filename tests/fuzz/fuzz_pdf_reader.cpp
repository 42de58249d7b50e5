// libFuzzer entry for the PDF text reader: any bytes must load (or fail to) without a crash, a
// leak or undefined behaviour, and stepping over an object must end where parsing it ends, since
// the header scan finds each object's end that way.
#include "integrations/pdf/PdfObjectParser.h"
#include "integrations/pdf/PdfTextReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    PdfObjectParser parser(bytes);
    PdfObjectParser skipper(bytes);
    while (!parser.atEnd()) {
        const PdfObject::Type type = parser.parseObject().type;
        if (skipper.skipObject() != type || skipper.position() != parser.position())
            __builtin_trap();
    }
    PdfTextReader reader;
    if (reader.load(bytes)) {
        for (const PdfPageText &page : reader.pages())
            PdfTextReader::pageLines(page.runs);
    }
    return 0;
}
