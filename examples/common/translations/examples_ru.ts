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
</context>
</TS>
