<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>tarnwick-cli</name>
    <message numerus="yes">
        <source>%n device(s)</source>
        <translation>
            <numerusform>%n device</numerusform>
            <numerusform>%n devices</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s)</source>
        <translation>
            <numerusform>%n row</numerusform>
            <numerusform>%n rows</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n further answer(s) ignored: list full
</source>
        <translation>
            <numerusform>%n further answer ignored: list full
</numerusform>
            <numerusform>%n further answers ignored: list full
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n datagram(s) received
</source>
        <translation>
            <numerusform>%n datagram received
</numerusform>
            <numerusform>%n datagrams received
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) found
</source>
        <translation>
            <numerusform>%n device found
</numerusform>
            <numerusform>%n devices found
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) found on %1
</source>
        <translation>
            <numerusform>%n device found on %1
</numerusform>
            <numerusform>%n devices found on %1
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n network card(s)</source>
        <translation>
            <numerusform>%n network card</numerusform>
            <numerusform>%n network cards</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n row(s) have their planned values.</source>
        <translation>
            <numerusform>%1 of %n rows have their planned values.</numerusform>
            <numerusform>%1 of %n rows have their planned values.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) known, as many as a watch keeps: new MACs from now on are only counted</source>
        <translation>
            <numerusform>%n device known, as many as a watch keeps: new MACs from now on are only counted</numerusform>
            <numerusform>%n devices known, as many as a watch keeps: new MACs from now on are only counted</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n answer(s) dropped by this computer (its receive buffer was full): no device sent offline in this scan</source>
        <translation>
            <numerusform>%n answer dropped by this computer (its receive buffer was full): no device sent offline in this scan</numerusform>
            <numerusform>%n answers dropped by this computer (its receive buffer was full): no device sent offline in this scan</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) seen</source>
        <translation>
            <numerusform>%n device seen</numerusform>
            <numerusform>%n devices seen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n scan(s); %1, %2 offline at the end.
</source>
        <translation>
            <numerusform>%n scan; %1, %2 offline at the end.
</numerusform>
            <numerusform>%n scans; %1, %2 offline at the end.
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Doors of %n panel(s) imported from %1.
</source>
        <translation>
            <numerusform>Doors of %n panel imported from %1.
</numerusform>
            <numerusform>Doors of %n panels imported from %1.
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n panel(s) in the site &apos;%1&apos;
</source>
        <translation>
            <numerusform>%n panel in the site &apos;%1&apos;
</numerusform>
            <numerusform>%n panels in the site &apos;%1&apos;
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The journal&apos;s %n entry(s) fit one chain.
</source>
        <translation>
            <numerusform>The journal&apos;s %n entry fits one chain.
</numerusform>
            <numerusform>The journal&apos;s %n entries fit one chain.
</numerusform>
        </translation>
    </message>
</context>
</TS>
