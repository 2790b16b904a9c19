// The program's entry point: the application object, then the start-up routine.
#include "ui/frm_splash.h"

#include <brolvent/version.h>

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brolvent"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(brolvent::version::major).arg(brolvent::version::minor));
    QApplication::setOrganizationName(QString::fromUtf8(brolvent::version::company));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(brolvent::version::app_id));

    brolvent::Main();
    return QApplication::exec();
}
