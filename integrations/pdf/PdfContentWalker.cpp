/*
 * Runs the operators of page content and turns each shown string into a positioned text run.
 * Operands gather until an operator arrives, which then changes the graphics or text state, moves
 * the text position, shows text or draws a form by running its content in turn. The current font,
 * spacing and matrices are shared by all these steps, so operators must be carried out strictly in
 * content order. Work is charged to the document before content is interpreted or a dictionary
 * searched, and a refused charge skips that step. A page has to be begun before its content is
 * run, as that sets where the runs go.
 */
#include "integrations/pdf/PdfContentWalker.h"

#include "integrations/pdf/PdfDocument.h"
#include "integrations/pdf/PdfObjectParser.h"
#include "integrations/pdf/PdfStreamDecoder.h"

#include <cmath>

namespace {

// Work charged per interpreted content, on top of its bytes, so that forms drawn over and
// over stay bounded even when they are tiny.
constexpr qint64 ContentRunWork = 1024;

// Windows-1252 for the bytes 0x80 to 0x9F; 0 where the code page assigns nothing.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Compatibility ligatures U+FB00 to U+FB06 spelled out, so that words read as typed.
constexpr const char *ligatures[7] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};

// An operand of the wrong type counts as 0, so malformed content shifts or shrinks text instead of
// stopping the page.
double numberOf(const PdfObject &object)
{
    return object.isNumber() ? object.number : 0;
}

// The last six operands as a matrix.
PdfMatrix matrixOf(const std::vector<PdfObject> &operands)
{
    // Callers must have checked for at least six operands: size_t is unsigned, so n - 6 would wrap
    // around with fewer.
    const size_t n = operands.size();
    return {numberOf(operands[n - 6]), numberOf(operands[n - 5]), numberOf(operands[n - 4]),
            numberOf(operands[n - 3]), numberOf(operands[n - 2]), numberOf(operands[n - 1])};
}

// Appends page text: control characters are left out, no-break spaces become spaces and
// ligatures their letters.
void appendTextUnit(QString &text, char16_t unit)
{
    if (unit < 0x20)
        return;
    if (unit == 0x00A0 || unit == 0x202F) {
        text.append(QLatin1Char(' '));
    } else if (unit >= 0xFB00 && unit <= 0xFB06) {
        text.append(QLatin1String(ligatures[unit - 0xFB00]));
    } else {
        text.append(QChar(unit));
    }
}

bool allFinite(const TextRun &run)
{
    return std::isfinite(run.x) && std::isfinite(run.y) && std::isfinite(run.xEnd) &&
           std::isfinite(run.fontSize);
}

// Skips inline image data: its dictionary up to ID, then the bytes up to an EI between
// white space. Returns false when the content ends inside the image.
bool skipInlineImage(PdfObjectParser &parser, const QByteArray &content)
{
    // Reads the image's keys and values as ordinary objects and throws them away until the ID
    // keyword turns up.
    while (true) {
        parser.skipWhitespace();
        if (parser.atEnd())
            return false;
        if (parser.parseObject(0).isKeyword("ID"))
            break;
    }
    const qint64 afterId = parser.position();
    const qint64 size = content.size();
    // The shortest possible rest is one white-space byte followed by EI.
    if (size - afterId < 3)
        return false;
    // Starting one byte after ID keeps at - 1 within the image part, and lets the white space that
    // follows ID also serve as the one before EI when there is no data.
    for (qint64 at = content.indexOf("EI", afterId + 1); at >= 0;
         at = content.indexOf("EI", at + 1)) {
        const bool spaceBefore = isWhiteSpaceChar(uchar(content.at(at - 1)));
        // The end of the content counts as white space, so an EI in the last two bytes is
        // accepted.
        const bool spaceAfter = at + 2 >= size || isWhiteSpaceChar(uchar(content.at(at + 2)));
        if (spaceBefore && spaceAfter) {
            parser.setPosition(at + 2);
            return true;
        }
    }
    return false;
}

} // namespace

PdfContentWalker::PdfContentWalker(PdfDocument &document)
    : m_document(document)
{
    m_savedStates.reserve(16);
}

// Clears the saved states too, so an unmatched q on one page cannot affect the next. The run count
// is left alone because its limit covers the whole document. Until the first call there is no
// output and showText appends nothing.
void PdfContentWalker::beginPage(QList<TextRun> *output)
{
    m_output = output;
    m_state = GraphicsState();
    m_savedStates.clear();
    m_textMatrix = PdfMatrix();
    m_lineMatrix = PdfMatrix();
}

// Used for page content and, through drawForm, for forms, with depth telling how deeply forms are
// nested. It leaves the walker's state as the content left it; drawForm does its own restoring.
void PdfContentWalker::run(const QByteArray &content, const PdfObject &resources, int depth)
{
    // A form of 10 bytes is charged 1034, so repeating a tiny form still uses up the allowance.
    // When the charge is refused the content is skipped whole.
    if (!m_document.spendWork(content.size() + ContentRunWork))
        return;
    PdfObjectParser parser(content);
    std::vector<PdfObject> operands;
    operands.reserve(8);
    while (true) {
        parser.skipWhitespace();
        if (parser.atEnd())
            break;
        const QByteArrayView op = parser.readKeyword();
        // A null view means that the next token is not an operator, so it is parsed as an operand.
        if (op.isNull()) {
            PdfObject object = parser.parseObject(0);
            // Objects past the limit are still parsed, which moves the reader on, but they are not
            // kept. This bounds the memory a long row of operands can take.
            if (operands.size() < size_t(MaxOperands))
                operands.push_back(std::move(object));
            continue;
        }
        // Handled here and not in execute because it needs the parser: the raw image bytes after
        // ID would otherwise be read as operators and operands.
        if (op == "BI") {
            operands.clear();
            if (!skipInlineImage(parser, content))
                break;
            continue;
        }
        execute(op, operands, resources, depth);
        // Operands belong to one operator only. Those of an unknown operator are dropped here as
        // well.
        operands.clear();
    }
}

// Dispatches on the length and letters of the operator. Operands are taken from the end of the
// list, so surplus ones in front do no harm, and an operator with too few is ignored.
void PdfContentWalker::execute(QByteArrayView op, const std::vector<PdfObject> &operands,
                               const PdfObject &resources, int depth)
{
    const size_t n = operands.size();
    // These helpers do not check the operand count; each use has to stand behind a test of n.
    auto last = [&]() -> const PdfObject & { return operands[n - 1]; };
    auto lastNumber = [&] { return numberOf(operands[n - 1]); };
    auto secondLastNumber = [&] { return numberOf(operands[n - 2]); };

    if (op.size() == 1) {
        switch (op[0]) {
        case 'q':
            if (m_savedStates.size() < size_t(MaxSavedStates))
                m_savedStates.push_back(m_state);
            return;
        case 'Q':
            if (!m_savedStates.empty()) {
                m_state = m_savedStates.back();
                m_savedStates.pop_back();
            }
            return;
        case '\'':
            if (n >= 1) {
                // Moves to the next line before showing the string. Leading is a distance
                // downwards while text space grows upwards, hence the minus sign.
                moveTextLine(0, -m_state.leading);
                if (last().isString())
                    showText(last().bytes);
            }
            return;
        case '"':
            if (n >= 3) {
                // Takes word spacing, character spacing and string, in that order. Both spacings
                // stay in the state and apply to later strings too.
                m_state.wordSpacing = numberOf(operands[n - 3]);
                m_state.charSpacing = secondLastNumber();
                moveTextLine(0, -m_state.leading);
                if (last().isString())
                    showText(last().bytes);
            }
            return;
        default:
            return;
        }
    }
    if (op.size() == 2 && op[0] == 'T') {
        switch (op[1]) {
        case 'f':
            if (n >= 2) {
                // The size is taken even when the font name is not a name object; the font chosen
                // before then stays in use.
                if (operands[n - 2].isName())
                    selectFont(operands[n - 2].bytes, resources);
                m_state.textFontSize = lastNumber();
            }
            return;
        case 'c':
            if (n >= 1)
                m_state.charSpacing = lastNumber();
            return;
        case 'w':
            if (n >= 1)
                m_state.wordSpacing = lastNumber();
            return;
        case 'z':
            if (n >= 1)
                m_state.horizontalScaling = lastNumber() / 100;
            return;
        case 'L':
            if (n >= 1)
                m_state.leading = lastNumber();
            return;
        case 's':
            if (n >= 1)
                m_state.rise = lastNumber();
            return;
        case 'd':
            if (n >= 2)
                moveTextLine(secondLastNumber(), lastNumber());
            return;
        case 'D':
            if (n >= 2) {
                // Also sets the leading, so after "0 -14 TD" the leading is 14 and a later T*
                // moves down by another 14.
                m_state.leading = -lastNumber();
                moveTextLine(secondLastNumber(), lastNumber());
            }
            return;
        case 'm':
            // Replaces both matrices instead of multiplying into them, so the position no longer
            // depends on earlier moves.
            if (n >= 6)
                m_textMatrix = m_lineMatrix = matrixOf(operands);
            return;
        case '*':
            moveTextLine(0, -m_state.leading);
            return;
        case 'j':
            if (n >= 1 && last().isString())
                showText(last().bytes);
            return;
        case 'J':
            if (n >= 1 && last().isArray())
                executeTextArray(last());
            return;
        default:
            return;
        }
    }
    if (op == "cm") {
        // The new matrix stands on the left, so it acts on coordinates first and the old one after
        // it. Swapping the factors would misplace text as soon as scaling and translation are
        // combined.
        if (n >= 6)
            m_state.ctm = matrixOf(operands) * m_state.ctm;
    } else if (op == "BT") {
        // Resets only the two text matrices. Font, spacing and leading live in m_state and carry
        // over from one text object to the next.
        m_textMatrix = m_lineMatrix = PdfMatrix();
    } else if (op == "Do") {
        if (n >= 1 && last().isName())
            drawForm(last().bytes, resources, depth);
    }
}

// Strings are shown and numbers shift the position between them, in thousandths of the font size.
// A positive number moves back: -250 at size 12 with scaling 1 moves 3 units forward, and 250
// moves 3 back.
void PdfContentWalker::executeTextArray(const PdfObject &array)
{
    for (const PdfObject &element : array.items) {
        if (element.isString()) {
            showText(element.bytes);
        } else if (element.isNumber()) {
            const double tx =
                -element.number / 1000 * m_state.textFontSize * m_state.horizontalScaling;
            m_textMatrix.e += tx * m_textMatrix.a;
            m_textMatrix.f += tx * m_textMatrix.b;
        }
    }
}

// Moves from the start of the current line, not from the end of the text shown, which is why a
// separate line matrix is kept. Only the translation changes: with a horizontal scale of 2, a move
// of 10 adds 20 to e. The text matrix must then follow, or the next string would continue on the
// old line.
void PdfContentWalker::moveTextLine(double tx, double ty)
{
    m_lineMatrix.e += tx * m_lineMatrix.a + ty * m_lineMatrix.c;
    m_lineMatrix.f += tx * m_lineMatrix.b + ty * m_lineMatrix.d;
    m_textMatrix = m_lineMatrix;
}

// Content can name one dictionary over and over: each look-up costs work by its size, so a
// huge dictionary cannot be searched without bound.
const PdfObject *PdfContentWalker::lookUp(const PdfObject &dictionary, QByteArrayView key)
{
    // A dictionary of 500 keys costs 501. When the charge is refused the result points to the null
    // object, so callers can test its type without checking the pointer first.
    if (!m_document.spendWork(dictionary.keys.size() + 1))
        return &PdfObject::null();
    return m_document.resolve(dictionary.get(key));
}

void PdfContentWalker::selectFont(const QByteArray &name, const PdfObject &resources)
{
    // Cleared first, so a font that cannot be found makes showText use the default font instead of
    // the widths and character map of the one before.
    m_state.font = nullptr;
    const PdfObject *fonts = lookUp(resources, "Font");
    // Charged by hand instead of through lookUp, because the entry is needed unresolved: its
    // reference number is the cache key.
    if (!m_document.spendWork(fonts->keys.size() + 1))
        return;
    const PdfObject *entry = fonts->get(name);
    if (!entry)
        return;
    if (entry->isReference()) {
        // Keyed by object number, so different names or pages that refer to one font object share
        // one loaded font. The cache owns it, and the state holds only a plain pointer.
        auto &slot = m_fontCache[entry->refNumber];
        if (!slot)
            slot = PdfFont::load(m_document, *m_document.resolve(entry));
        m_state.font = slot.get();
    } else if (entry->isDictionary()) {
        auto &slot = m_directFonts[entry];
        if (!slot)
            slot = PdfFont::load(m_document, *entry);
        m_state.font = slot.get();
    }
}

// Runs a form's content as if it stood at this point, then puts the drawing state back. Names that
// do not lead to a stream with the subtype Form, such as images, are ignored.
void PdfContentWalker::drawForm(const QByteArray &name, const PdfObject &resources, int depth)
{
    // Depth grows by one with each nested form, so a form that draws itself comes to an end here.
    if (depth > MaxFormDepth)
        return;
    const PdfObject *form = lookUp(*lookUp(resources, "XObject"), name);
    if (!form->isStream() || lookUp(*form, "Subtype")->bytes != "Form")
        return;
    const QByteArray content = decodeStream(m_document, *form);
    const PdfObject *ownResources = lookUp(*form, "Resources");
    // A form without a resource dictionary of its own uses that of the content drawing it.
    const PdfObject &formResources = ownResources->isDictionary() ? *ownResources : resources;
    PdfMatrix formMatrix;
    const PdfObject *matrix = lookUp(*form, "Matrix");
    if (matrix->isArray() && matrix->items.size() == 6) {
        const QList<PdfObject> &m = matrix->items;
        formMatrix = {numberOf(m[0]), numberOf(m[1]), numberOf(m[2]),
                      numberOf(m[3]), numberOf(m[4]), numberOf(m[5])};
    }
    // Everything the form may change is kept by value. The text matrices need their own copies
    // because they are not part of GraphicsState.
    const GraphicsState saved = m_state;
    const PdfMatrix savedText = m_textMatrix;
    const PdfMatrix savedLine = m_lineMatrix;
    const size_t savedCount = m_savedStates.size();
    // The form's own matrix acts first, then the one in force where the form is drawn.
    m_state.ctm = formMatrix * m_state.ctm;
    run(content, formResources, depth + 1);
    m_state = saved;
    m_textMatrix = savedText;
    m_lineMatrix = savedLine;
    // Removes states the form saved but never restored; otherwise a later Q in the calling content
    // would bring back a state from inside the form.
    if (m_savedStates.size() > savedCount)
        m_savedStates.resize(savedCount);
}

// The font's own Unicode map comes first and may give several characters for one code. Without an
// entry there, one-byte codes are read as Windows-1252. Wider codes add no text, since their
// numbers say nothing about the character.
void PdfContentWalker::appendCodeText(const PdfFont &font, quint32 code, QString &text) const
{
    if (!font.toUnicode().isEmpty()) {
        const auto mapped = font.toUnicode().constFind(code);
        if (mapped != font.toUnicode().constEnd()) {
            for (QChar unit : *mapped)
                appendTextUnit(text, unit.unicode());
            return;
        }
    }
    if (font.codeWidth() != 1 || code < 0x20)
        return;
    if (code >= 0x80 && code <= 0x9F) {
        const char16_t unit = windows1252High[code - 0x80];
        if (unit)
            appendTextUnit(text, unit);
        return;
    }
    appendTextUnit(text, char16_t(code));
}

// Builds one run from a string and advances the text matrix past it. The advance happens even when
// no run is stored, so that the strings after it keep their place.
void PdfContentWalker::showText(const QByteArray &bytes)
{
    const PdfFont &font = m_state.font ? *m_state.font : m_defaultFont;
    const int width = font.codeWidth();
    if (bytes.size() < width)
        return;
    const PdfMatrix &ctm = m_state.ctm;
    const double rise = m_state.rise;
    TextRun run;
    // The start must be taken before the loop, which moves the text matrix. The rise is applied in
    // text space, and then the page matrix gives page coordinates.
    const double textX = m_textMatrix.mapX(0, rise);
    const double textY = m_textMatrix.mapY(0, rise);
    run.x = ctm.mapX(textX, textY);
    run.y = ctm.mapY(textX, textY);
    // Integer division leaves out an incomplete code at the end: 5 bytes at width 2 make 2 codes.
    const qsizetype codes = bytes.size() / width;
    for (qsizetype i = 0; i < codes; ++i) {
        quint32 code = 0;
        for (int k = 0; k < width; ++k)
            code = (code << 8) | uchar(bytes.at(i * width + k));
        appendCodeText(font, code, run.text);
        // Word spacing applies to the one-byte code 32 only, even if a wider code also stands for
        // a space.
        const double spacing = (width == 1 && code == 32) ? m_state.wordSpacing : 0;
        // Glyph widths are in thousandths of the font size. A width of 500 at size 12 with
        // character spacing 1 and scaling 0.5 advances (6 + 1) * 0.5 = 3.5.
        const double tx =
            (font.width(code) / 1000 * m_state.textFontSize + m_state.charSpacing + spacing) *
            m_state.horizontalScaling;
        m_textMatrix.e += tx * m_textMatrix.a;
        m_textMatrix.f += tx * m_textMatrix.b;
    }
    if (run.text.isEmpty() || !m_output || m_runCount >= MaxRunsPerDocument)
        return;
    const double endX = m_textMatrix.mapX(0, rise);
    const double endY = m_textMatrix.mapY(0, rise);
    run.xEnd = ctm.mapX(endX, endY);
    // Sends the upward direction of text space through both matrices without their translations,
    // so its length is the vertical scale on the page. Size 12 with a text scale of 2 and a page
    // scale of 0.5 stays 12, and rotated text still gets its true size.
    const double ux = m_textMatrix.c * ctm.a + m_textMatrix.d * ctm.c;
    const double uy = m_textMatrix.c * ctm.b + m_textMatrix.d * ctm.d;
    run.fontSize = std::abs(m_state.textFontSize) * std::hypot(ux, uy);
    // Overflowing matrices give positions that no line can hold.
    if (!allFinite(run))
        return;
    m_output->append(std::move(run));
    ++m_runCount;
}
