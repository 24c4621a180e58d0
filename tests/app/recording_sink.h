#pragma once

#include <QStringList>

#include "app/window/message_sink.h"

namespace seaimport::testing {

// Records the boxes the window would show and answers the save dialog with a fixed name.
class RecordingSink : public MessageSink {
 public:
  void Information(QWidget*, const QString& text) override { information.append(text); }
  void Critical(QWidget*, const QString& text) override { critical.append(text); }
  QString SaveFileName(QWidget*) override { return save_file_name; }

  QStringList information;
  QStringList critical;
  QString save_file_name;  // empty: the operator cancels
};

}  // namespace seaimport::testing
