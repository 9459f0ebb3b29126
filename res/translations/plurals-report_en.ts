<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ReportTexts</name>
    <message numerus="yes">
        <source>Plan run: %1 of %n row(s) have their planned values</source>
        <translation>
            <numerusform>Plan run: %1 of %n rows have their planned values</numerusform>
            <numerusform>Plan run: %1 of %n rows have their planned values</numerusform>
        </translation>
    </message>
</context>
</TS>
