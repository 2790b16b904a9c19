// The program's entry point: the application object, the language, then the start-up routine.
#include "design/catalogue.h"
#include "ui/frm_splash.h"
#include "ui/language_choice.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    brolvent::name_application();
    // The language the user picked before, else the system's.
    brolvent::texts::use_language(brolvent::start_language(QLocale::system().uiLanguages()));

    brolvent::Main();
    return QApplication::exec();
}
