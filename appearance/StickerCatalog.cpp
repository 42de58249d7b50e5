/*
 * Builds a sticker catalogue from a JSON manifest once, at construction, and answers lookups from
 * memory. A fixed table decides which categories exist and in what order; the manifest fills them.
 * The recently used list alone lives in the key-value store, as ids with the newest first, and is
 * matched against the loaded names when read.
 */
#include "appearance/StickerCatalog.h"

#include "data/KeyValueStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

namespace {

const QString kRecentKey = QStringLiteral("stickers.recent");
constexpr int kRecentLimit = 24;

// `id` has to equal both the manifest's key and the resource folder's name, because url() builds
// its path from it. Manifest keys without a row here are ignored.
struct CategoryRow
{
    const char *id;
    const char *name;
    const char *cover;
};

const CategoryRow kCategories[] = {
    {"love", "Love", "sparkling_heart"},
    {"nature", "Nature", "cherry_blossom"},
    {"treats", "Treats", "bubble_tea"},
    {"cute", "Cuties", "rabbit_face"},
    {"school", "School & Work", "books"},
    {"celebrate", "Celebrate", "party_popper"},
    {"seasons", "Seasons", "jack-o-lantern"},
    {"selfcare", "Self-care", "nail_polish"},
    {"fun", "Fun", "camera"},
    {"faces", "Feelings", "smiling_face_with_smiling_eyes"},
};

QVariantMap stickerMap(const QString &id, const QString &name)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

} // namespace

StickerCatalog::StickerCatalog(QObject *parent, const QString &manifestPath)
    : QObject(parent)
{
    load(manifestPath);
}

void StickerCatalog::load(const QString &manifestPath)
{
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Malformed JSON yields an empty object, which leaves the catalogue empty, as does a file that
    // cannot be opened.
    const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
    for (const CategoryRow &row : kCategories) {
        const QString categoryId = QString::fromLatin1(row.id);
        QVariantList stickers;
        for (const QJsonValue &entry : manifest.value(categoryId).toArray()) {
            const QJsonObject object = entry.toObject();
            const QString id = object.value(QStringLiteral("id")).toString();
            const QString name = object.value(QStringLiteral("name")).toString();
            stickers.append(stickerMap(id, name));
            // An id listed in two categories appears in both lists, but the later category
            // replaces the earlier one here and so decides its path and name.
            m_categoryOfSticker.insert(id, categoryId);
            m_nameOfSticker.insert(id, name);
        }
        if (stickers.isEmpty())
            continue;
        m_stickersByCategory.insert(categoryId, stickers);
        m_categories.append(QVariantMap{{QStringLiteral("id"), categoryId},
                                        {QStringLiteral("name"), QString::fromUtf8(row.name)},
                                        {QStringLiteral("cover"), QString::fromLatin1(row.cover)}});
    }
}

QVariantList StickerCatalog::stickers(const QString &category) const
{
    // "recent" is reserved for the stored list and is not a row of the table; an unknown category
    // gives an empty list.
    if (category == QLatin1String("recent"))
        return recent();
    return m_stickersByCategory.value(category);
}

QString StickerCatalog::url(const QString &id) const
{
    const auto found = m_categoryOfSticker.constFind(id);
    if (found == m_categoryOfSticker.cend())
        return {};
    // A sticker `rabbit_face` listed under `cute` gives the path stickers/cute/rabbit_face.png.
    return QStringLiteral("qrc:/stickers/%1/%2.png").arg(found.value(), id);
}

QString StickerCatalog::name(const QString &id) const
{
    return m_nameOfSticker.value(id);
}

QVariantList StickerCatalog::search(const QString &text) const
{
    // Both sides are lowered, so " Heart " finds "Sparkling Heart". Blank text finds nothing
    // rather than everything, and hits keep the category order.
    const QString query = text.trimmed().toLower();
    QVariantList found;
    if (query.isEmpty())
        return found;
    for (const QVariant &category : m_categories) {
        const QString categoryId = category.toMap().value(QStringLiteral("id")).toString();
        for (const QVariant &sticker : m_stickersByCategory.value(categoryId)) {
            if (sticker.toMap().value(QStringLiteral("name")).toString().toLower().contains(query))
                found.append(sticker);
        }
    }
    return found;
}

QStringList StickerCatalog::storedRecent() const
{
    QStringList ids;
    for (const QVariant &entry : KeyValueStore::value(kRecentKey, QVariant()).toList())
        ids.append(entry.toString());
    return ids;
}

QVariantList StickerCatalog::recent() const
{
    QVariantList list;
    for (const QString &id : storedRecent()) {
        const auto found = m_nameOfSticker.constFind(id);
        // Ids the manifest no longer lists are skipped here but stay stored, still counting
        // towards the limit.
        if (found != m_nameOfSticker.cend())
            list.append(stickerMap(id, found.value()));
    }
    return list;
}

void StickerCatalog::markUsed(const QString &id)
{
    if (!m_categoryOfSticker.contains(id))
        return;
    QStringList list = storedRecent();
    // Removing the id before putting it in front keeps the list free of repeats: using c in a, b,
    // c gives c, a, b. The oldest entries then fall off beyond 24.
    list.removeAll(id);
    list.prepend(id);
    while (list.size() > kRecentLimit)
        list.removeLast();
    // Stored before the signal, so a listener calling recent() sees the new order.
    KeyValueStore::setValue(kRecentKey, QVariant(list));
    emit recentChanged();
}
