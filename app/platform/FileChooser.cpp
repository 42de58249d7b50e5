/*
 * Runs a blocking open-file dialog and sets the colours such dialogs wear. The two functions meet
 * only in the application object: followTheme registers a palette for the QFileDialog class, and a
 * dialog that open builds afterwards picks it up.
 */
#include "app/platform/FileChooser.h"

#include <QApplication>
#include <QColor>
#include <QFileDialog>
#include <QPalette>
#include <QStandardPaths>
#include <QStyle>
#include <QWindow>

namespace FileChooser {

QString startFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QList<QUrl> open(const Request &request, QWindow *parent)
{
    QFileDialog dialog(nullptr, request.title, startFolder(),
                       request.nameFilters.join(QLatin1String(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The widget dialog stays above the planner's window, as a dialog of it.
    if (parent) {
        // Asking for the id forces the native window into being; without it windowHandle could
        // still be null and no parent would be set.
        dialog.winId();
        if (QWindow *handle = dialog.windowHandle())
            handle->setTransientParent(parent);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedUrls();
}

void followTheme(const QColor &window, const QColor &text, bool dark)
{
    // Widget palettes need a QApplication; with another application type, or none, nothing is
    // changed.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Light mode applies this palette unchanged, which also replaces a dark one set earlier.
    QPalette palette = QApplication::style()->standardPalette();
    if (dark) {
        palette = QPalette(window.lighter(125), window);
        QColor muted = text;
        muted.setAlphaF(0.45);
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(QPalette::Active, role, text);
            palette.setColor(QPalette::Inactive, role, text);
            palette.setColor(QPalette::Disabled, role, muted);
        }
        palette.setColor(QPalette::Base, window.darker(115));
        palette.setColor(QPalette::AlternateBase, window);
        palette.setColor(QPalette::PlaceholderText, muted);
    }
    QApplication::setPalette(palette, "QFileDialog");
}

} // namespace FileChooser
