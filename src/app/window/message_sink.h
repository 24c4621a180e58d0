#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace seaimport {

// The modal boxes and the file dialog of the window. The window talks to them only through this
// interface, so that tests can drive every handler without a modal loop.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // An information box with the text and a single OK button; returns when it is closed. Details,
  // when given, are the box's detailed text, shown on demand.
  virtual void Information(QWidget* parent, const QString& text, const QString& details = {}) = 0;
  // The error box of a failed handler.
  virtual void Critical(QWidget* parent, const QString& text, const QString& details = {}) = 0;
  // The file name to save to, or the empty text when the operator cancels.
  virtual QString SaveFileName(QWidget* parent) = 0;
  // A question with one button per choice; the last choice is the one that cancels (also when
  // the box is closed). Returns the index of the choice taken.
  virtual int Choose(QWidget* parent, const QString& text, const QStringList& choices) = 0;
};

// The real boxes: QMessageBox and QFileDialog.
class DialogMessageSink : public MessageSink {
 public:
  void Information(QWidget* parent, const QString& text, const QString& details = {}) override;
  void Critical(QWidget* parent, const QString& text, const QString& details = {}) override;
  QString SaveFileName(QWidget* parent) override;
  int Choose(QWidget* parent, const QString& text, const QStringList& choices) override;
};

}  // namespace seaimport
