// The floor the program's start is measured against: a bare Qt Widgets window of the main
// window's size that decodes one picture and paints it, nothing else.
//
// Usage: bare_qt_window PICTURE WIDTH HEIGHT
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class PictureWindow : public QWidget {
 public:
  explicit PictureWindow(const QString& file) : picture_(file) {
    setWindowFlag(Qt::FramelessWindowHint);  // as the program's window
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
  }

 private:
  QImage picture_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) return 2;
  PictureWindow window(QString::fromLocal8Bit(argv[1]));
  window.setFixedSize(std::atoi(argv[2]), std::atoi(argv[3]));
  window.show();
  return app.exec();
}
