/*
 * Searches a dictionary's parallel key and value lists in file order, and supplies the single null
 * object shared by lookups.
 */
#include "integrations/pdf/PdfObject.h"

const PdfObject *PdfObject::get(QByteArrayView key) const
{
    if (type != Dictionary)
        return nullptr;
    const qsizetype count = qMin(keys.size(), items.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (keys.at(i) == key)
            return &items.at(i);
    }
    return nullptr;
}

const PdfObject &PdfObject::null()
{
    static const PdfObject nullObject;
    return nullObject;
}
