// The baseline of StartUpBench: a bare Qt Widgets program that shows what the viewer shows
// first, a full-screen backdrop and one 800 x 600 window in front of it.

#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget backdrop;
    backdrop.setWindowFlag(Qt::FramelessWindowHint);
    backdrop.setGeometry(application.primaryScreen()->geometry());
    backdrop.show();
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(800, 600);
    window.show();
    return application.exec();
}
