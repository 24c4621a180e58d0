#include "app/window/message_sink.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

namespace seaimport {
namespace {

QString Caption(QWidget* parent) {
  return parent != nullptr ? parent->window()->windowTitle() : QString();
}

void Show(QMessageBox::Icon icon, QWidget* parent, const QString& text, const QString& details) {
  QMessageBox box(icon, Caption(parent), text, QMessageBox::Ok, parent);
  box.setDetailedText(details);  // the empty text adds no details button
  box.exec();
}

}  // namespace

void DialogMessageSink::Information(QWidget* parent, const QString& text, const QString& details) {
  Show(QMessageBox::Information, parent, text, details);
}

void DialogMessageSink::Critical(QWidget* parent, const QString& text, const QString& details) {
  Show(QMessageBox::Critical, parent, text, details);
}

QString DialogMessageSink::SaveFileName(QWidget* parent) {
  // No filter and no default suffix: the name is used exactly as entered. An existing file is
  // replaced without a question.
  return QFileDialog::getSaveFileName(parent, QString(), QString(), QString(), nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

}  // namespace seaimport
