#include <QApplication>

#include "app/window/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // server.ini and aliases.ini lie beside the program, wherever it is started from.
  seaimport::TForm1 Form1(QCoreApplication::applicationDirPath());
  Form1.show();
  return app.exec();
}
