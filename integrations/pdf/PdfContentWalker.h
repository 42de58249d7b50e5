#pragma once

#include "integrations/pdf/PdfFont.h"
#include "integrations/pdf/PdfMatrix.h"
#include "integrations/pdf/TextRun.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <unordered_map>
#include <vector>

class PdfDocument;
struct PdfObject;

// Interprets page content for where text stands and what it says: graphics state, matrices,
// text state, text showing and Form XObjects. Everything else is read and ignored. One walker
// serves every page of a document, so fonts are loaded once per document.
class PdfContentWalker
{
public:
    static constexpr int MaxOperands = 64;
    static constexpr int MaxSavedStates = 1024;
    static constexpr int MaxFormDepth = 7;
    // Bounds the memory of the text of one file.
    static constexpr qint64 MaxRunsPerDocument = 1000000;

    explicit PdfContentWalker(PdfDocument &document);
    Q_DISABLE_COPY_MOVE(PdfContentWalker)

    // Resets the state for a new page whose runs go to `output`; fonts stay loaded.
    void beginPage(QList<TextRun> *output);
    void run(const QByteArray &content, const PdfObject &resources, int depth);
    void moveTextLine(double tx, double ty);
    void showText(const QByteArray &bytes);

private:
    struct GraphicsState
    {
        PdfMatrix ctm;
        const PdfFont *font = nullptr;
        double textFontSize = 0;
        double charSpacing = 0;
        double wordSpacing = 0;
        double horizontalScaling = 1;
        double leading = 0;
        double rise = 0;
    };

    void execute(QByteArrayView op, const std::vector<PdfObject> &operands,
                 const PdfObject &resources, int depth);
    void executeTextArray(const PdfObject &array);
    void selectFont(const QByteArray &name, const PdfObject &resources);
    void drawForm(const QByteArray &name, const PdfObject &resources, int depth);
    void appendCodeText(const PdfFont &font, quint32 code, QString &text) const;
    const PdfObject *lookUp(const PdfObject &dictionary, QByteArrayView key);

    PdfDocument &m_document;
    QList<TextRun> *m_output = nullptr;
    GraphicsState m_state;
    std::vector<GraphicsState> m_savedStates;
    PdfMatrix m_textMatrix;
    PdfMatrix m_lineMatrix;
    std::unordered_map<qint32, std::unique_ptr<PdfFont>> m_fontCache;
    // Fonts written straight into a resource dictionary, by the address of that dictionary
    // in the document's cache (stable for the whole load).
    std::unordered_map<const PdfObject *, std::unique_ptr<PdfFont>> m_directFonts;
    PdfFont m_defaultFont;
    qint64 m_runCount = 0;
};
