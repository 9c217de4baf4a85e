// The examples catalogue as the chooser must list it, written out here apart
// from the window's form so that the tests check the form against it.
#pragma once

#include <QStringList>

inline const QStringList kCaptions = {
    "Арифметические действия с дробями 1",
    "Умножение длинных чисел 2",
    "Сравнение быстродействия алгоритмов нахождения НОД 3",
    "Разложение на частное и остаток 4",
    "Вычисление коэффициентов Безу 5",
    "Простые множители 6",
    "Решето Эратосфена 7",
    "Нахождение НОД по каноническому разложению 8",
    "Генерация последовательности Фибоначчи 9",
    "Системы счисления 10",
    "Модулярная арифметика 11",
    "Поиск множителей методом Ферма 12",
};
