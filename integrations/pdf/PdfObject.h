#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// One parsed PDF value. A plain value type: copies are deep.
struct PdfObject
{
    enum Type { Null, Boolean, Number, String, Name, Array, Dictionary, Reference, Keyword };

    Type type = Null;
    // The value of a Number, 1 or 0 for a Boolean.
    double number = 0;
    // String bytes, a name without its slash, or the text of a keyword.
    QByteArray bytes;
    // The object number of a Reference; the generation is dropped.
    qint32 refNumber = 0;
    // Array elements, or dictionary values in file order.
    QList<PdfObject> items;
    // Dictionary keys in file order, parallel to `items`.
    QList<QByteArray> keys;
    // Where the stream data starts in the file; -1 when the object is not a stream.
    qint64 streamOffset = -1;
    qint64 streamLength = 0;

    bool isNull() const { return type == Null; }
    bool isNumber() const { return type == Number; }
    bool isString() const { return type == String; }
    bool isName() const { return type == Name; }
    bool isArray() const { return type == Array; }
    bool isDictionary() const { return type == Dictionary; }
    bool isReference() const { return type == Reference; }
    bool isKeyword() const { return type == Keyword; }
    bool isStream() const { return type == Dictionary && streamOffset >= 0; }
    bool isName(QByteArrayView name) const { return type == Name && bytes == name; }
    bool isKeyword(QByteArrayView word) const { return type == Keyword && bytes == word; }

    // Dictionary lookup by exact key bytes; the first match wins. Not resolved.
    const PdfObject *get(QByteArrayView key) const;

    // The one null object that every failed lookup hands out.
    static const PdfObject &null();
};
Q_DECLARE_TYPEINFO(PdfObject, Q_RELOCATABLE_TYPE);
