#pragma once

#include <QStringList>

#include "app/window/message_sink.h"

namespace seaimport::testing {

// Records the boxes the window would show and answers the save dialog with a fixed name.
class RecordingSink : public MessageSink {
 public:
  void Information(QWidget*, const QString& text, const QString& details) override {
    information.append(text);
    information_details.append(details);
  }
  void Critical(QWidget*, const QString& text, const QString& details) override {
    critical.append(text);
    critical_details.append(details);
  }
  QString SaveFileName(QWidget*) override { return save_file_name; }
  int Choose(QWidget*, const QString& text, const QStringList& choices) override {
    questions.append(text + QStringLiteral(" [") + choices.join(QStringLiteral(" | ")) + ']');
    return choice;
  }

  QStringList information;
  QStringList information_details;
  QStringList critical;
  QStringList critical_details;
  QString save_file_name;  // empty: the operator cancels
  QStringList questions;
  int choice = 0;  // the answer to every question
};

}  // namespace seaimport::testing
