/*
 * Pairs a repository, which the invokable calls write to, with a list of maps that QML reads. Both
 * properties share one change signal because the count is the list's own size.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "data/CategoryRepository.h"

// The QML-facing list of categories ("categoryVM"), in sort order.
class CategoryViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(int count READ count NOTIFY categoriesChanged)

public:
    explicit CategoryViewModel(QObject *parent = nullptr);
    ~CategoryViewModel() override;

    QVariantList categories() const { return m_categories; }
    int count() const { return static_cast<int>(m_categories.size()); }

    Q_INVOKABLE void createCategory(const QString &name, const QString &color,
                                    const QString &iconName = QString(""));
    // Without an icon name the stored icon stays as it is.
    Q_INVOKABLE void updateCategory(int id, const QString &name, const QString &color);
    Q_INVOKABLE void updateCategory(int id, const QString &name, const QString &color,
                                    const QString &iconName);
    // A removal that the repository refuses changes nothing and sends no signal.
    Q_INVOKABLE void deleteCategory(int id);
    Q_INVOKABLE void reorderCategory(int id, int newSortOrder);
    Q_INVOKABLE QVariantMap getCategory(int id) const;
    Q_INVOKABLE void refresh();

signals:
    // Sent by every reload, even when the rows come back unchanged.
    void categoriesChanged();
    void categoryCreated(int id);
    void categoryDeleted(int id);

private:
    void reload();

    CategoryRepository m_repository;
    // One map per category, in the order the repository returned them; replaced whole by reload().
    QVariantList m_categories;
};
