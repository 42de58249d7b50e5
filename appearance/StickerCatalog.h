#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>

// The compiled-in stickers by category, looked up by id, searched by name, with the list of
// recently used stickers kept in the key-value store.
class StickerCatalog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QVariantList recent READ recent NOTIFY recentChanged)

public:
    explicit StickerCatalog(QObject *parent = nullptr, const QString &manifestPath = QStringLiteral(
                                                           ":/stickers/manifest.json"));

    Q_INVOKABLE QVariantList stickers(const QString &category) const;
    Q_INVOKABLE QString url(const QString &id) const;
    Q_INVOKABLE QString name(const QString &id) const;
    Q_INVOKABLE QVariantList search(const QString &text) const;
    Q_INVOKABLE void markUsed(const QString &id);

    QVariantList categories() const { return m_categories; }
    QVariantList recent() const;

signals:
    void recentChanged();

private:
    void load(const QString &manifestPath);
    QStringList storedRecent() const;

    QVariantList m_categories;
    QHash<QString, QVariantList> m_stickersByCategory;
    QHash<QString, QString> m_categoryOfSticker;
    QHash<QString, QString> m_nameOfSticker;
};
