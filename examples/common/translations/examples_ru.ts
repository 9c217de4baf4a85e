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
</context>
</TS>
