#include "gui/shell/ChineseUi.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
void useChineseFont(QApplication &app)
{
    for (const QString &family : {u"Noto Sans CJK SC"_s, u"WenQuanYi Micro Hei"_s,
                                  u"WenQuanYi Zen Hei"_s, u"AR PL UMing CN"_s}) {
        if (QFontDatabase::hasFamily(family)) {
            QFont font(family);
            font.setPointSize(10);
            app.setFont(font);
            return;
        }
    }
}
} // namespace

bool ChineseUi::apply(QApplication &app)
{
    useChineseFont(app);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // The application owns the translator and keeps it for its lifetime.
    auto *qtTexts = new QTranslator(&app);
    if (!qtTexts->load(chinese, u"qtbase"_s, u"_"_s,
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexts;
        qWarning("Qt's Chinese translations (qtbase_zh_CN.qm) are not installed");
        return false;
    }
    QCoreApplication::installTranslator(qtTexts);
    return true;
}

} // namespace smpos
