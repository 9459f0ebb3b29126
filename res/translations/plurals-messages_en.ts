<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MessageTexts</name>
    <message numerus="yes">
        <source>Scan %n Item(s)</source>
        <translation>
            <numerusform>Scan %n Item</numerusform>
            <numerusform>Scan %n Items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n further answers ignored: list full</source>
        <translation>
            <numerusform>%n further answers ignored: list full</numerusform>
            <numerusform>%n further answers ignored: list full</numerusform>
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
        <source>%n network card(s)</source>
        <translation>
            <numerusform>%n network card</numerusform>
            <numerusform>%n network cards</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The IP address %1 is already announced by the device(s) %2; two devices on one address cannot both be reached.</source>
        <translation>
            <numerusform>The IP address %1 is already announced by the device %2; two devices on one address cannot both be reached.</numerusform>
            <numerusform>The IP address %1 is already announced by the devices %2; two devices on one address cannot both be reached.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the IP address %1 is planned for line(s) %2 as well; two devices on one address cannot both be reached</source>
        <translation>
            <numerusform>the IP address %1 is planned for line %2 as well; two devices on one address cannot both be reached</numerusform>
            <numerusform>the IP address %1 is planned for lines %2 as well; two devices on one address cannot both be reached</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Problems on line(s) %1.</source>
        <translation>
            <numerusform>Problems on line %1.</numerusform>
            <numerusform>Problems on lines %1.</numerusform>
        </translation>
    </message>
</context>
</TS>
