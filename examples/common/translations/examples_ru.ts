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
</context>
</TS>
