/*
 * Turns a compiled-in table of colour themes into ThemeDef values, works out which seasonal
 * windows fall in a given year, and supplies the colour arithmetic used to derive and judge
 * shades. Table rows become themes through themeFromRow(), while themeToMap() and themeFromMap()
 * carry a theme to and from a plain map for listing and storage. All of these walk the nine
 * colours by position, so the table, the key list and the member list must keep one order. Windows
 * refer to themes by id only, and their place in the list decides which wins when two overlap.
 * Apart from the constant tables nothing is kept between calls.
 */
#include "appearance/ThemeCatalog.h"

#include "appearance/HolidayProvider.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// One built-in theme as plain literals, so the table needs no QString or QColor until
// builtinThemes() is called. Fields are filled by position, so a new field must go into every row
// at the same place.
struct ThemeRow
{
    const char *id;
    const char *name;
    const char *emoji;
    const char *group;
    // Must agree with the mode the theme is meant for: a chosen theme whose flag differs from the
    // current mode is passed over in favour of the default.
    bool dark;
    // accent, secondary, bgTop, bgBottom, bgGlow, surface, text, textSecondary, textMuted
    std::array<const char *, 9> colors;
    const char *pattern;
    // The array behind each list lives as long as the table, because a row is initialised directly
    // with braces. A row filled by assigning a braced list later would be left pointing at a dead
    // array.
    std::initializer_list<const char *> particles;
};

// clang-format off
const ThemeRow kThemeRows[] = {
        {"blossom", "Blossom", "cherry_blossom", "signature", false, {"#E36F98", "#A98BE8", "#FFF7FA", "#FCE3EE", "#FFD3E4", "#FFFFFF", "#3B2236", "#7A5873", "#B497AD"}, "petals", {"cherry_blossom", "blossom", "sparkles"}},
        {"lilac", "Lilac Dream", "butterfly", "signature", false, {"#8E72E0", "#EC8FBC", "#F9F6FF", "#ECE3FF", "#DCCCFF", "#FFFFFF", "#2D2648", "#685C8C", "#A79DC4"}, "stars", {"sparkles", "glowing_star", "butterfly"}},
        {"peach", "Peach Sorbet", "peach", "signature", false, {"#EE7F5E", "#F3A7B8", "#FFF8F3", "#FFE4D6", "#FFD3BF", "#FFFFFF", "#43271E", "#85594A", "#C49C8D"}, "dots", {"peach", "hibiscus", "tropical_drink"}},
        {"matcha", "Matcha Latte", "teacup_without_handle", "signature", false, {"#5E9E72", "#E7A5BE", "#F8FBF3", "#E5F0DC", "#D2E9C6", "#FFFFFF", "#233428", "#57705E", "#9DB3A2"}, "gingham", {"teacup_without_handle", "herb", "seedling"}},
        {"cotton-candy", "Cotton Candy", "lollipop", "signature", false, {"#5E9FE6", "#F09BC3", "#F3F8FF", "#FCE8F3", "#D6E8FF", "#FFFFFF", "#24314A", "#5A6B8A", "#9DABC4"}, "dots", {"cloud", "rainbow", "lollipop"}},
        {"lemon-drop", "Lemon Drop", "lemon", "signature", false, {"#D98E1E", "#EF8278", "#FFFDF2", "#FFF0C9", "#FFE7A3", "#FFFFFF", "#3D3118", "#7D6A40", "#BCAA80"}, "dots", {"lemon", "sunflower", "sun_with_face"}},
        {"midnight-tandry", "Midnight Tandry", "crescent_moon", "dark", true, {"#F07FAA", "#B59BF0", "#1E1625", "#2C1C33", "#4D2648", "#2C2133", "#F7EAF3", "#CDB3C8", "#8E7590"}, "petals", {"cherry_blossom", "crescent_moon", "sparkles"}},
        {"starry-night", "Starry Night", "glowing_star", "dark", true, {"#A69BFF", "#74D0E6", "#121833", "#221A3E", "#2F2B60", "#1F2448", "#EEF0FF", "#B9BEE6", "#7D84B5"}, "stars", {"glowing_star", "crescent_moon", "shooting_star"}},
        {"hot-cocoa", "Hot Cocoa", "hot_beverage", "dark", true, {"#E9A57A", "#F2C9A3", "#221917", "#33241F", "#4D3127", "#2E221E", "#F8EEE7", "#D4BBAA", "#957C6E"}, "dots", {"hot_beverage", "cookie", "doughnut"}},
        {"be-mine", "Be Mine", "heart_with_ribbon", "seasonal", false, {"#E44D72", "#F493B1", "#FFF3F6", "#FFDCE5", "#FFC2D2", "#FFFFFF", "#3F1E2A", "#8A4F62", "#C996A7"}, "hearts", {"red_heart", "pink_heart", "two_hearts", "love_letter"}},
        {"lucky-charm", "Lucky Charm", "four_leaf_clover", "seasonal", false, {"#34A56A", "#E8BE43", "#F4FBF6", "#DDF2E3", "#C6EBD2", "#FFFFFF", "#1E3527", "#4F7360", "#93B3A0"}, "gingham", {"four_leaf_clover", "shamrock", "rainbow"}},
        {"spring-tandry", "Spring Tandry", "tulip", "seasonal", false, {"#E07AA4", "#7FC18F", "#F7FFF5", "#FFE8F0", "#FFD9E7", "#FFFFFF", "#2F2830", "#6C5A6A", "#AE9DAD"}, "petals", {"tulip", "cherry_blossom", "butterfly"}},
        {"egg-hunt", "Egg Hunt", "hatching_chick", "seasonal", false, {"#A784E2", "#F2CC55", "#FFFDF1", "#EFE7FF", "#FFF0B8", "#FFFFFF", "#33284A", "#6E6191", "#ADA3C7"}, "dots", {"egg", "rabbit_face", "hatching_chick", "tulip"}},
        {"summer-splash", "Summer Splash", "watermelon", "seasonal", false, {"#FF6F61", "#2FBDBD", "#FFFBF0", "#D9F5F4", "#FFE3B3", "#FFFFFF", "#23363A", "#4F6F73", "#93AFB2"}, "dots", {"watermelon", "tropical_drink", "sun", "beach_with_umbrella"}},
        {"sparklers", "Sparklers", "fireworks", "seasonal", false, {"#DE4156", "#4C7BDD", "#F7F9FF", "#FFE9EC", "#DCE6FF", "#FFFFFF", "#232A45", "#59628A", "#9AA2C4"}, "stars", {"fireworks", "sparkler", "star"}},
        {"fresh-start", "Fresh Start", "books", "seasonal", false, {"#5689EC", "#F09D52", "#F5F8FF", "#FFF2E3", "#DDE7FF", "#FFFFFF", "#22304D", "#586689", "#9AA5C2"}, "grid", {"books", "pencil", "red_apple", "backpack"}},
        {"pumpkin-spice", "Pumpkin Spice", "fallen_leaf", "seasonal", false, {"#D2703A", "#B9835A", "#FFF8EF", "#F9E1CC", "#F7CBA4", "#FFFFFF", "#3A2519", "#7C5844", "#B99883"}, "dots", {"fallen_leaf", "maple_leaf", "hot_beverage", "chestnut"}},
        {"spooky-cute", "Spooky Cute", "jack-o-lantern", "seasonal", false, {"#EF7A2A", "#9A6BDA", "#FFF6EC", "#F0E5FF", "#FFDDB8", "#FFFFFF", "#2E2238", "#6B5A80", "#A99BBD"}, "stars", {"jack-o-lantern", "ghost", "bat", "candy"}},
        {"haunted-night", "Haunted Night", "ghost", "seasonal", true, {"#FF9A3D", "#B48CF0", "#1B1426", "#2A1932", "#4A2A3A", "#271E33", "#F6EEF8", "#C8B7D3", "#8D7C9C"}, "stars", {"jack-o-lantern", "ghost", "bat", "spider_web"}},
        {"candy-cane", "Candy Cane", "christmas_tree", "seasonal", false, {"#D63F5A", "#3A9A6B", "#FFF8F8", "#FFE6EA", "#FFD2DA", "#FFFFFF", "#3A1F26", "#7C5059", "#BC97A0"}, "gingham", {"christmas_tree", "snowman", "wrapped_gift", "snowflake"}},
        {"silent-night", "Silent Night", "snowflake", "seasonal", true, {"#F26B7E", "#6CC79A", "#141C2B", "#1F2438", "#2A3B55", "#1F2638", "#EEF3FB", "#B5C1D6", "#7A869C"}, "dots", {"snowflake", "christmas_tree", "star"}},
        {"snow-day", "Snow Day", "snowman_without_snow", "seasonal", false, {"#5F94DF", "#A895EA", "#F6FAFF", "#E4ECFF", "#D3E1FF", "#FFFFFF", "#22304A", "#5A6A8A", "#9AA8C4"}, "dots", {"snowflake", "snowman_without_snow", "hot_beverage"}},
        {"champagne", "Champagne", "clinking_glasses", "seasonal", false, {"#C08E2E", "#D98AB8", "#FFFCF5", "#F3EAFF", "#FCE9BF", "#FFFFFF", "#33283A", "#6E607A", "#ADA0B8"}, "stars", {"sparkles", "party_popper", "clinking_glasses", "confetti_ball"}},
        {"midnight-sparkle", "Midnight Sparkle", "sparkles", "seasonal", true, {"#F2C46D", "#E796C6", "#15132A", "#271C44", "#3B2D63", "#221E40", "#F6F2FF", "#C3BBE0", "#8680AE"}, "stars", {"sparkles", "fireworks", "party_popper"}},
};
// clang-format on

const char *const kColorKeys[] = {"accent",  "secondary", "bgTop",         "bgBottom", "bgGlow",
                                  "surface", "text",      "textSecondary", "textMuted"};

// The colour members in the order of ThemeRow::colors and kColorKeys. The three are matched by
// index alone, so a swap in one of them would give a theme the wrong colours without any error.
QList<QColor ThemeDef::*> colorMembers()
{
    return {&ThemeDef::accent,   &ThemeDef::secondary,     &ThemeDef::bgTop,
            &ThemeDef::bgBottom, &ThemeDef::bgGlow,        &ThemeDef::surface,
            &ThemeDef::text,     &ThemeDef::textSecondary, &ThemeDef::textMuted};
}

// Builds a full theme from a row. Text is read as Latin-1, so a name with characters beyond that
// range would come out garbled.
ThemeDef themeFromRow(const ThemeRow &row)
{
    ThemeDef theme;
    theme.id = QString::fromLatin1(row.id);
    theme.name = QString::fromLatin1(row.name);
    theme.emoji = QString::fromLatin1(row.emoji);
    theme.group = QString::fromLatin1(row.group);
    theme.dark = row.dark;
    const auto members = colorMembers();
    // Index 0 fills accent, index 1 secondary, and so on to index 8, textMuted. For "blossom",
    // accent becomes #E36F98 and textMuted #B497AD.
    for (qsizetype i = 0; i < members.size(); ++i)
        theme.*members[i] = QColor::fromString(QLatin1String(row.colors[size_t(i)]));
    theme.pattern = QString::fromLatin1(row.pattern);
    for (const char *particle : row.particles)
        theme.particles.append(QString::fromLatin1(particle));
    return theme;
}

// Steps from 1 November to the first Thursday, which lies between the 1st and the 7th, then adds
// three weeks and a day. If the 1st is a Friday, the first Thursday is the 7th and the result the
// 29th. The result therefore lies between the 23rd and the 29th and never leaves November.
QDate dayAfterFourthThursdayOfNovember(int year)
{
    QDate day(year, 11, 1);
    while (day.dayOfWeek() != Qt::Thursday)
        day = day.addDays(1);
    return day.addDays(21 + 1);
}

// Undoes the sRGB gamma of one channel given from 0 to 1, since luminance must be summed from
// linear light. Small values use the straight part of the curve; 0.5 takes the power branch and
// gives about 0.214.
double linearChannel(double v)
{
    return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4);
}

} // namespace

// Builds a fresh list on each call, in table order. ThemeProvider calls it once and keeps the
// result.
QList<ThemeDef> builtinThemes()
{
    QList<ThemeDef> themes;
    themes.reserve(std::size(kThemeRows));
    for (const ThemeRow &row : kThemeRows)
        themes.append(themeFromRow(row));
    return themes;
}

// Windows may overlap, and the earlier entry wins, so short occasions stand before the long
// seasons around them: on 2 July both "sparklers" and "summer-splash" match and the first is
// taken, and summer returns on the 5th. Some days, such as those in May, belong to no window. An
// empty second id means that the season has no dark theme.
QList<SeasonWindow> seasonalWindows(const QDate &date)
{
    // Every window starts and ends within this one year. That is why New Year appears twice, as 31
    // December and as 1 to 2 January; seasonSchedule() joins the halves again.
    const int y = date.year();
    const QString champagne = QStringLiteral("champagne");
    const QString sparkle = QStringLiteral("midnight-sparkle");
    const QString pumpkin = QStringLiteral("pumpkin-spice");
    const QString newYear = QStringLiteral("New Year");
    const QString fall = QStringLiteral("fall");
    // Easter moves, so its window can run into its neighbours. With Easter on 22 March it starts
    // on the 16th, yet "lucky-charm", listed earlier, keeps the 16th and 17th.
    const QDate easter = HolidayProvider::easterSunday(y);
    return {
        {champagne, sparkle, newYear, QDate(y, 12, 31), QDate(y, 12, 31)},
        {champagne, sparkle, newYear, QDate(y, 1, 1), QDate(y, 1, 2)},
        {QStringLiteral("be-mine"),
         {},
         QStringLiteral("Valentine's"),
         QDate(y, 2, 7),
         QDate(y, 2, 14)},
        {QStringLiteral("lucky-charm"),
         {},
         QStringLiteral("St. Patrick's"),
         QDate(y, 3, 14),
         QDate(y, 3, 17)},
        {QStringLiteral("egg-hunt"),
         {},
         QStringLiteral("Easter"),
         easter.addDays(-6),
         easter.addDays(1)},
        {QStringLiteral("sparklers"),
         {},
         QStringLiteral("the 4th of July"),
         QDate(y, 7, 1),
         QDate(y, 7, 4)},
        {QStringLiteral("spooky-cute"), QStringLiteral("haunted-night"),
         QStringLiteral("Halloween"), QDate(y, 10, 1), QDate(y, 10, 31)},
        {QStringLiteral("candy-cane"), QStringLiteral("silent-night"),
         QStringLiteral("the holidays"), QDate(y, 12, 1), QDate(y, 12, 30)},
        {QStringLiteral("fresh-start"),
         {},
         QStringLiteral("back to school"),
         QDate(y, 8, 15),
         QDate(y, 9, 5)},
        {QStringLiteral("summer-splash"),
         {},
         QStringLiteral("summer"),
         QDate(y, 6, 20),
         QDate(y, 8, 14)},
        {QStringLiteral("spring-tandry"),
         {},
         QStringLiteral("spring"),
         QDate(y, 3, 20),
         QDate(y, 4, 30)},
        {pumpkin, {}, fall, QDate(y, 9, 22), QDate(y, 9, 30)},
        {pumpkin, {}, fall, QDate(y, 11, 1), dayAfterFourthThursdayOfNovember(y)},
        {QStringLiteral("snow-day"), QStringLiteral("silent-night"), QStringLiteral("winter"),
         QDate(y, 1, 3), QDate(y, 2, 6)},
    };
}

// The result points into the list passed in, so that list must outlive it and stay unchanged.
// Passing a temporary would leave the pointer dangling as soon as the statement ends.
const SeasonWindow *firstWindowContaining(const QList<SeasonWindow> &windows, const QDate &date)
{
    const auto found = std::find_if(windows.cbegin(), windows.cend(),
                                    [&](const SeasonWindow &w) { return w.contains(date); });
    return found == windows.cend() ? nullptr : &*found;
}

// Blends every channel, alpha included, in plain RGB: t = 0 gives a and t = 1 gives b. With t =
// 0.14, a channel of 1.0 in a and 0.0 in b becomes 0.86. The weight is not clamped, so callers
// keep it from 0 to 1.
QColor mixColors(const QColor &a, const QColor &b, double t)
{
    const auto mix = [t](float x, float y) { return float(x * (1.0 - t) + y * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}

// Runs from 0 for black to 1 for white, with green weighing most. Alpha is ignored, so a
// translucent colour is measured as if it were opaque.
double relativeLuminance(const QColor &color)
{
    return 0.2126 * linearChannel(color.redF()) + 0.7152 * linearChannel(color.greenF()) +
           0.0722 * linearChannel(color.blueF());
}

// The order of the arguments does not matter, since the larger luminance goes on top. Equal
// luminances give 1, and white against black gives 1.05 / 0.05 = 21.
double contrastRatio(double luminanceA, double luminanceB)
{
    return (qMax(luminanceA, luminanceB) + 0.05) / (qMin(luminanceA, luminanceB) + 0.05);
}

// The keys written here are the ones themeFromMap() reads, and they are also the stored form of
// saved themes, so renaming one would lose that field from themes already saved.
QVariantMap themeToMap(const ThemeDef &theme)
{
    QVariantMap map{{QStringLiteral("id"), theme.id},
                    {QStringLiteral("name"), theme.name},
                    {QStringLiteral("emoji"), theme.emoji},
                    {QStringLiteral("group"), theme.group},
                    {QStringLiteral("dark"), theme.dark},
                    {QStringLiteral("pattern"), theme.pattern},
                    {QStringLiteral("particles"), theme.particles}};
    const auto members = colorMembers();
    // Colours are written as #RRGGBB, which drops any alpha; a theme read back is opaque.
    for (qsizetype i = 0; i < members.size(); ++i)
        map.insert(QLatin1String(kColorKeys[i]), (theme.*members[i]).name(QColor::HexRgb));
    return map;
}

// Missing fields do not fail: text comes back empty, dark as false and a colour as invalid. An
// entry without an id therefore counts as "no theme" through isEmpty().
ThemeDef themeFromMap(const QVariantMap &map)
{
    ThemeDef theme;
    theme.id = map.value(QStringLiteral("id")).toString();
    theme.name = map.value(QStringLiteral("name")).toString();
    theme.emoji = map.value(QStringLiteral("emoji")).toString();
    // Whatever a stored entry claims, a theme read back is one the user saved.
    theme.group = QStringLiteral("custom");
    theme.dark = map.value(QStringLiteral("dark")).toBool();
    const auto members = colorMembers();
    for (qsizetype i = 0; i < members.size(); ++i)
        theme.*members[i] = QColor::fromString(map.value(QLatin1String(kColorKeys[i])).toString());
    theme.pattern = map.value(QStringLiteral("pattern")).toString();
    for (const QVariant &particle : map.value(QStringLiteral("particles")).toList())
        theme.particles.append(particle.toString());
    return theme;
}
