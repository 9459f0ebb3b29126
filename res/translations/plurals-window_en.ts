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
    <message numerus="yes">
        <source>; list full: %n further answer(s) ignored</source>
        <translation>
            <numerusform>; list full: %n further answer ignored</numerusform>
            <numerusform>; list full: %n further answers ignored</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n answer(s) lost (receive buffer full): nobody sent offline</source>
        <translation>
            <numerusform>; %n answer lost (receive buffer full): nobody sent offline</numerusform>
            <numerusform>; %n answers lost (receive buffer full): nobody sent offline</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Assign Addresses (%n device(s))</source>
        <translation>
            <numerusform>Assign Addresses (%n device)</numerusform>
            <numerusform>Assign Addresses (%n devices)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Send to addresses outside this computer&apos;s networks (%n row(s))</source>
        <translation>
            <numerusform>Send to addresses outside this computer&apos;s networks (%n row)</numerusform>
            <numerusform>Send to addresses outside this computer&apos;s networks (%n rows)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Send an empty password to %n device(s)?</source>
        <translation>
            <numerusform>Send an empty password to %n device?</numerusform>
            <numerusform>Send an empty password to %n devices?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Applying: %1 of %n row(s) done. Cancel stops after the device under way.</source>
        <translation>
            <numerusform>Applying: %1 of %n rows done. Cancel stops after the device under way.</numerusform>
            <numerusform>Applying: %1 of %n rows done. Cancel stops after the device under way.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Done: %1 of %n row(s) have their planned values.</source>
        <translation>
            <numerusform>Done: %1 of %n rows have their planned values.</numerusform>
            <numerusform>Done: %1 of %n rows have their planned values.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %1 of %n row(s) have their planned values.</source>
        <translation>
            <numerusform>Stopped: %1 of %n rows have their planned values.</numerusform>
            <numerusform>Stopped: %1 of %n rows have their planned values.</numerusform>
        </translation>
    </message>
</context>
</TS>
