// The order's clipboard data and its slip on paper.
#include "ui/order_slip.h"

#include "model/order.h"

#include <QFont>
#include <QMimeData>
#include <QPrinter>
#include <QString>
#include <QTextDocument>

namespace brolvent {

QMimeData* order_mime_data(const Order& order)
{
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(order.text()));
    data->setHtml(QString::fromStdString(order.html()));
    return data;
}

void print_slip(const Slip& slip, QPrinter& printer)
{
    QTextDocument document;
    // The window's font, at a size for reading on paper.
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    document.setDocumentMargin(0);
    document.setDefaultStyleSheet(QStringLiteral("th, td { padding: 2px 16px 2px 0; }"));
    document.setHtml(QString::fromStdString(slip.html()));
    document.print(&printer);
}

} // namespace brolvent
