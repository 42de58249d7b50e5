/*
 * Keeps interface preferences in the key-value store under a common prefix and announces each
 * write. Importing a picture goes through the same path: the file is copied first, then the slot's
 * earlier copy is dropped and the new address is written as a preference, so listeners hear of it
 * like any other change.
 */
#include "appearance/Prefs.h"

#include "appearance/ImportedFiles.h"
#include "appearance/QmlValue.h"
#include "data/KeyValueStore.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

QString storeKey(const QString &key)
{
    return QStringLiteral("pref.") + key;
}

} // namespace

Prefs::Prefs(QObject *parent)
    : QObject(parent)
{}

QVariant Prefs::get(const QString &key, const QVariant &fallback) const
{
    return KeyValueStore::value(storeKey(key), fallback);
}

QVariant Prefs::get(const QString &key) const
{
    return get(key, QVariant());
}

void Prefs::set(const QString &key, const QVariant &value)
{
    KeyValueStore::setValue(storeKey(key), QmlValue::toPlain(value));
    // The revision rises before the signal, so a handler that reads it gets the new number.
    // Writing an equal value also counts as a change.
    ++m_revision;
    emit changed(key);
}

bool Prefs::isValidSlot(const QString &slot)
{
    // The slot becomes part of a file name: plain names only.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // The `+` also refuses an empty slot.
    return plain.match(slot).hasMatch();
}

QString Prefs::importImage(const QUrl &file, const QString &slot)
{
    if (!isValidSlot(slot)) {
        qWarning().noquote()
            << tr("The picture slot \u201c%1\u201d is not a plain name.").arg(slot);
        return {};
    }
    const QString source = ImportedFiles::sourcePath(file);
    if (!QFile::exists(source))
        return {};
    const QString folder = ImportedFiles::folder(QStringLiteral("images"));
    const QString copy = ImportedFiles::copyInto(
        source, folder, QStringLiteral("%1-%2").arg(slot).arg(QDateTime::currentMSecsSinceEpoch()));
    if (copy.isEmpty())
        return {};
    const QString imageKey = QStringLiteral("image.") + slot;
    // The old picture goes only once the new copy exists; a missing source or failed copy returns
    // earlier and leaves the slot as it was.
    ImportedFiles::removeIfInside(get(imageKey).toString(), folder, slot);
    const QString url = QUrl::fromLocalFile(copy).toString();
    set(imageKey, url);
    return url;
}

void Prefs::copyText(const QString &text)
{
    // The cast also yields null when no application object exists.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}
