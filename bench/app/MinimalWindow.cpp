// The baseline of the start-up benchmark: a Qt Widgets program that maps one window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 720);
    window.setWindowTitle("Minimal");
    window.show();
    return app.exec();
}
