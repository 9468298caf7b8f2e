/*
 * Passes text and images to the system clipboard through Qt, converting between UTF-8 strings and
 * QString.
 */
#include "TClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

void TClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string TClipboard::Text() { return QGuiApplication::clipboard()->text().toStdString(); }

bool TClipboard::HasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // A clipboard that answers no data object counts as having no text.
  return data && data->hasText();
}

void TClipboard::SetImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }
