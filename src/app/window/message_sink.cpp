#include "app/window/message_sink.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

namespace seaimport {
namespace {

QString Caption(QWidget* parent) {
  return parent != nullptr ? parent->window()->windowTitle() : QString();
}

}  // namespace

void DialogMessageSink::Information(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, Caption(parent), text, QMessageBox::Ok);
}

void DialogMessageSink::Critical(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, Caption(parent), text, QMessageBox::Ok);
}

QString DialogMessageSink::SaveFileName(QWidget* parent) {
  // No filter and no default suffix: the name is used exactly as entered. An existing file is
  // replaced without a question.
  return QFileDialog::getSaveFileName(parent, QString(), QString(), QString(), nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

}  // namespace seaimport
