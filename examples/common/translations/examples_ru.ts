<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>frame</name>
    <message numerus="yes">
        <source>%n цифр</source>
        <translation>
            <numerusform>%n цифра</numerusform>
            <numerusform>%n цифры</numerusform>
            <numerusform>%n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ещё %n строк не показаны</source>
        <translation>
            <numerusform>ещё %n строка не показана</numerusform>
            <numerusform>ещё %n строки не показаны</numerusform>
            <numerusform>ещё %n строк не показаны</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Получится %n страниц</source>
        <translation>
            <numerusform>Получится %n страница</numerusform>
            <numerusform>Получится %n страницы</numerusform>
            <numerusform>Получится %n страниц</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ещё %n шагов не показаны</source>
        <translation>
            <numerusform>ещё %n шаг не показан</numerusform>
            <numerusform>ещё %n шага не показаны</numerusform>
            <numerusform>ещё %n шагов не показаны</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n более ранних шагов не показаны</source>
        <translation>
            <numerusform>%n более ранний шаг не показан</numerusform>
            <numerusform>%n более ранних шага не показаны</numerusform>
            <numerusform>%n более ранних шагов не показаны</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n делений</source>
        <translation>
            <numerusform>%n деление</numerusform>
            <numerusform>%n деления</numerusform>
            <numerusform>%n делений</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n шагов</source>
        <translation>
            <numerusform>%n шаг</numerusform>
            <numerusform>%n шага</numerusform>
            <numerusform>%n шагов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Всего %n шагов</source>
        <translation>
            <numerusform>Всего %n шаг</numerusform>
            <numerusform>Всего %n шага</numerusform>
            <numerusform>Всего %n шагов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>в %n прогонах</source>
        <translation>
            <numerusform>в %n прогоне</numerusform>
            <numerusform>в %n прогонах</numerusform>
            <numerusform>в %n прогонах</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Предел в %n шагов исчерпан</source>
        <translation>
            <numerusform>Предел в %n шаг исчерпан</numerusform>
            <numerusform>Предел в %n шага исчерпан</numerusform>
            <numerusform>Предел в %n шагов исчерпан</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>сдалось после %n шагов</source>
        <translation>
            <numerusform>сдалось после %n шага</numerusform>
            <numerusform>сдалось после %n шагов</numerusform>
            <numerusform>сдалось после %n шагов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Вычитание останавливается после %n шагов.</source>
        <translation>
            <numerusform>Вычитание останавливается после %n шага.</numerusform>
            <numerusform>Вычитание останавливается после %n шагов.</numerusform>
            <numerusform>Вычитание останавливается после %n шагов.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Медианы по %n паре на каждый размер.</source>
        <translation>
            <numerusform>Медианы по %n паре на каждый размер.</numerusform>
            <numerusform>Медианы по %n парам на каждый размер.</numerusform>
            <numerusform>Медианы по %n парам на каждый размер.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>На парах по %n биту</source>
        <translation>
            <numerusform>На парах по %n биту</numerusform>
            <numerusform>На парах по %n бита</numerusform>
            <numerusform>На парах по %n бит</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>не меньше %n раз</source>
        <translation>
            <numerusform>не меньше %n раза</numerusform>
            <numerusform>не меньше %n раз</numerusform>
            <numerusform>не меньше %n раз</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Осталось %n невычеркнутых чисел</source>
        <translation>
            <numerusform>Осталось %n невычеркнутое число</numerusform>
            <numerusform>Осталось %n невычеркнутых числа</numerusform>
            <numerusform>Осталось %n невычеркнутых чисел</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n чисел</source>
        <translation>
            <numerusform>%n число</numerusform>
            <numerusform>%n числа</numerusform>
            <numerusform>%n чисел</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n вычёркиваний</source>
        <translation>
            <numerusform>%n вычёркивание</numerusform>
            <numerusform>%n вычёркивания</numerusform>
            <numerusform>%n вычёркиваний</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n повторных</source>
        <translation>
            <numerusform>%n повторное</numerusform>
            <numerusform>%n повторных</numerusform>
            <numerusform>%n повторных</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n потоков</source>
        <translation>
            <numerusform>%n поток</numerusform>
            <numerusform>%n потока</numerusform>
            <numerusform>%n потоков</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>на %n потоках</source>
        <translation>
            <numerusform>на %n потоке</numerusform>
            <numerusform>на %n потоках</numerusform>
            <numerusform>на %n потоках</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>через %n шагов.</source>
        <translation>
            <numerusform>через %n шаг.</numerusform>
            <numerusform>через %n шага.</numerusform>
            <numerusform>через %n шагов.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Кнопка «Копировать» копирует все %n чисел целиком.</source>
        <translation>
            <numerusform>Кнопка «Копировать» копирует все %n число целиком.</numerusform>
            <numerusform>Кнопка «Копировать» копирует все %n числа целиком.</numerusform>
            <numerusform>Кнопка «Копировать» копирует все %n чисел целиком.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n итераций</source>
        <translation>
            <numerusform>%n итерация</numerusform>
            <numerusform>%n итерации</numerusform>
            <numerusform>%n итераций</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Сделано %n итераций</source>
        <translation>
            <numerusform>Сделана %n итерация</numerusform>
            <numerusform>Сделаны %n итерации</numerusform>
            <numerusform>Сделано %n итераций</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n раз</source>
        <translation>
            <numerusform>%n раз</numerusform>
            <numerusform>%n раза</numerusform>
            <numerusform>%n раз</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n простых чисел</source>
        <translation>
            <numerusform>%n простое число</numerusform>
            <numerusform>%n простых числа</numerusform>
            <numerusform>%n простых чисел</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>до %n цифр</source>
        <translation>
            <numerusform>до %n цифры</numerusform>
            <numerusform>до %n цифр</numerusform>
            <numerusform>до %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>длиннее %n цифр</source>
        <translation>
            <numerusform>длиннее %n цифры</numerusform>
            <numerusform>длиннее %n цифр</numerusform>
            <numerusform>длиннее %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Испытано %n кривых</source>
        <translation>
            <numerusform>Испытана %n кривая</numerusform>
            <numerusform>Испытаны %n кривые</numerusform>
            <numerusform>Испытано %n кривых</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n многочленов</source>
        <translation>
            <numerusform>%n многочлен</numerusform>
            <numerusform>%n многочлена</numerusform>
            <numerusform>%n многочленов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>найдено %n зависимостей</source>
        <translation>
            <numerusform>найдена %n зависимость</numerusform>
            <numerusform>найдены %n зависимости</numerusform>
            <numerusform>найдено %n зависимостей</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>из %n соотношений</source>
        <translation>
            <numerusform>из %n соотношения</numerusform>
            <numerusform>из %n соотношений</numerusform>
            <numerusform>из %n соотношений</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Показаны первые %n цифр.</source>
        <translation>
            <numerusform>Показана первая %n цифра.</numerusform>
            <numerusform>Показаны первые %n цифры.</numerusform>
            <numerusform>Показаны первые %n цифр.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>период длиннее %n цифр</source>
        <translation>
            <numerusform>период длиннее %n цифры</numerusform>
            <numerusform>период длиннее %n цифр</numerusform>
            <numerusform>период длиннее %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Делимое длиннее %n цифр</source>
        <translation>
            <numerusform>Делимое длиннее %n цифры</numerusform>
            <numerusform>Делимое длиннее %n цифр</numerusform>
            <numerusform>Делимое длиннее %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>всего %n строк.</source>
        <translation>
            <numerusform>всего %n строка.</numerusform>
            <numerusform>всего %n строки.</numerusform>
            <numerusform>всего %n строк.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>не больше %n цифр</source>
        <translation>
            <numerusform>не больше %n цифры</numerusform>
            <numerusform>не больше %n цифр</numerusform>
            <numerusform>не больше %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>число из %n цифр</source>
        <translation>
            <numerusform>число из %n цифры</numerusform>
            <numerusform>число из %n цифр</numerusform>
            <numerusform>число из %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>текст из %n знаков</source>
        <translation>
            <numerusform>текст из %n знака</numerusform>
            <numerusform>текст из %n знаков</numerusform>
            <numerusform>текст из %n знаков</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>не больше %n знаков</source>
        <translation>
            <numerusform>не больше %n знака</numerusform>
            <numerusform>не больше %n знаков</numerusform>
            <numerusform>не больше %n знаков</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n знаков</source>
        <translation>
            <numerusform>%n знак</numerusform>
            <numerusform>%n знака</numerusform>
            <numerusform>%n знаков</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>его первые %n цифр</source>
        <translation>
            <numerusform>его первую %n цифру</numerusform>
            <numerusform>его первые %n цифры</numerusform>
            <numerusform>его первые %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>не длиннее %n цифр</source>
        <translation>
            <numerusform>не длиннее %n цифры</numerusform>
            <numerusform>не длиннее %n цифр</numerusform>
            <numerusform>не длиннее %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ещё %n шагов до конца периода не показаны</source>
        <translation>
            <numerusform>ещё %n шаг до конца периода не показан</numerusform>
            <numerusform>ещё %n шага до конца периода не показаны</numerusform>
            <numerusform>ещё %n шагов до конца периода не показаны</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>период из %n цифр</source>
        <translation>
            <numerusform>период из %n цифры</numerusform>
            <numerusform>период из %n цифр</numerusform>
            <numerusform>период из %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n возведений в квадрат</source>
        <translation>
            <numerusform>%n возведение в квадрат</numerusform>
            <numerusform>%n возведения в квадрат</numerusform>
            <numerusform>%n возведений в квадрат</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n умножений</source>
        <translation>
            <numerusform>%n умножение</numerusform>
            <numerusform>%n умножения</numerusform>
            <numerusform>%n умножений</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n цифр: такие части здесь не раскладывают и не проверяют на простоту.</source>
        <translation>
            <numerusform>%n цифры: такие части здесь не раскладывают и не проверяют на простоту.</numerusform>
            <numerusform>%n цифр: такие части здесь не раскладывают и не проверяют на простоту.</numerusform>
            <numerusform>%n цифр: такие части здесь не раскладывают и не проверяют на простоту.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ни ρ-метод, ни ECM до %n цифр</source>
        <translation>
            <numerusform>ни ρ-метод, ни ECM до %n цифры</numerusform>
            <numerusform>ни ρ-метод, ни ECM до %n цифр</numerusform>
            <numerusform>ни ρ-метод, ни ECM до %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Берём первые %n цифр</source>
        <translation>
            <numerusform>Берём первую %n цифру</numerusform>
            <numerusform>Берём первые %n цифры</numerusform>
            <numerusform>Берём первые %n цифр</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>самый длинный цикл — из %n рёбер</source>
        <translation>
            <numerusform>самый длинный цикл — из %n ребра</numerusform>
            <numerusform>самый длинный цикл — из %n рёбер</numerusform>
            <numerusform>самый длинный цикл — из %n рёбер</numerusform>
        </translation>
    </message>
</context>
</TS>
