/*
 * Provides the real modal boxes behind MessageSink. Information and Critical share one OK box that
 * differs only in its icon. Choose builds a question box from the given choices, and every box is
 * titled after the parent's top-level window.
 */
#include "app/window/message_sink.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace seaimport {
namespace {

QString Caption(QWidget* parent) {
  // The title comes from the top-level window, so a box opened from a child widget still carries
  // the window's caption; without a parent it is empty.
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

int DialogMessageSink::Choose(QWidget* parent, const QString& text, const QStringList& choices) {
  QMessageBox box(QMessageBox::Question, Caption(parent), text, QMessageBox::NoButton, parent);
  QList<QAbstractButton*> buttons;
  for (qsizetype i = 0; i < choices.size(); ++i) {
    // Only the last choice gets the reject role, matching the interface's rule that the last one
    // cancels.
    const bool cancels = i + 1 == choices.size();
    buttons << box.addButton(choices[i],
                             cancels ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
  }
  // Escape presses the last, cancelling button.
  box.setEscapeButton(buttons.last());
  box.exec();
  const qsizetype chosen = buttons.indexOf(box.clickedButton());
  // A box closed without a listed button gives -1 from indexOf, which maps to the last index; with
  // three choices that is 2, the cancel.
  return chosen < 0 ? int(choices.size()) - 1 : int(chosen);
}

QString DialogMessageSink::SaveFileName(QWidget* parent) {
  // No filter and no default suffix: the name is used exactly as entered. An existing file is
  // replaced without a question.
  return QFileDialog::getSaveFileName(parent, QString(), QString(), QString(), nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

}  // namespace seaimport
