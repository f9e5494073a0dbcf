#pragma once

#include "signing_date.h"

#include <QDate>
#include <QLocale>

/// A signing date as typed, in words.
struct TypedDate {
    QString day;
    QString month;
    QString year;
};

/// Today's date in words: a will signed on the day it is printed, which Print
/// takes without a question on whatever day the tests run.
inline TypedDate todayInWords()
{
    const QDate today = QDate::currentDate();
    return {dayInWords(today.day()), QLocale(QLocale::English).monthName(today.month()),
            QString::number(today.year())};
}

