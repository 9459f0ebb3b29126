<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Tarnwick</name>
    <message numerus="yes">
        <source>Scanning (request %1 of %2)… %n device(s)</source>
        <translation>
            <numerusform>Scanning (request %1 of %2)… %n device</numerusform>
            <numerusform>Scanning (request %1 of %2)… %n devices</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Scan stopped (a device is selected): %n device(s)</source>
        <translation>
            <numerusform>Scan stopped (a device is selected): %n device</numerusform>
            <numerusform>Scan stopped (a device is selected): %n devices</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s)</source>
        <translation>
            <numerusform>%n device</numerusform>
            <numerusform>%n devices</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) saved to %1</source>
        <translation>
            <numerusform>%n device saved to %1</numerusform>
            <numerusform>%n devices saved to %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) saved as a plan to %1</source>
        <translation>
            <numerusform>%n device saved as a plan to %1</numerusform>
            <numerusform>%n devices saved as a plan to %1</numerusform>
        </translation>
    </message>
</context>
</TS>
