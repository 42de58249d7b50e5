#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One theme: built in, or saved by the user ("custom" group). An empty id marks "no theme".
struct ThemeDef
{
    QString id;
    QString name;
    QString emoji;
    QString group;
    bool dark = false;
    QColor accent;
    QColor secondary;
    QColor bgTop;
    QColor bgBottom;
    QColor bgGlow;
    QColor surface;
    QColor text;
    QColor textSecondary;
    QColor textMuted;
    QString pattern;
    QStringList particles;

    bool isEmpty() const { return id.isEmpty(); }
};

// A stretch of the year during which a seasonal theme dresses the interface.
struct SeasonWindow
{
    QString themeId;
    QString darkThemeId;
    QString label;
    QDate from;
    QDate to;

    bool contains(const QDate &date) const { return from <= date && date <= to; }
    // Names the window for pausing; holding the end date, it stops matching once it is over.
    QString seasonKey() const { return label + to.toString(Qt::ISODate); }
};

QList<ThemeDef> builtinThemes();
// The windows of the date's calendar year, in order of precedence.
QList<SeasonWindow> seasonalWindows(const QDate &date);
// The first of the windows that contains the date (they are tested in order), or nullptr.
const SeasonWindow *firstWindowContaining(const QList<SeasonWindow> &windows, const QDate &date);

QColor mixColors(const QColor &a, const QColor &b, double t);
double relativeLuminance(const QColor &color);
double contrastRatio(double luminanceA, double luminanceB);

QVariantMap themeToMap(const ThemeDef &theme);
ThemeDef themeFromMap(const QVariantMap &map);
