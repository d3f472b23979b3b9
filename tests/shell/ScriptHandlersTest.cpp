/*
 * Checks, through Qt's meta-object data, that the two script handler classes derive directly from
 * QObject and declare exactly what the tests expect. The map handler has one read-only constant
 * int property, stationCount, which reads 22 by every route and refuses writes. The script handler
 * has one public method with no parameters and a void return. That method can be invoked by
 * meta-method or by name and leaves the object's name, dynamic properties, children and parent
 * unchanged.
 */
#include "shell/MapScriptHandler.h"
#include "shell/ScriptHandler.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>

#include <string>

namespace
{

// What a handler class adds to QObject's meta-object.
struct CHandlerShape
{
    // Shown through SCOPED_TRACE so a failing row names its class.
    const char* name;
    const QMetaObject* meta;
    // Compared with propertyCount minus propertyOffset, which leaves out what QObject contributes
    // and counts only the class's own declarations.
    int ownProperties;
    int ownMethods;
};

// Each row carries its class's static meta-object, so no instance is needed for these checks.
TEST(ScriptHandlers, AddOnlyTheirDeclaredMembers)
{
    const CHandlerShape cases[] = {
        {"map handler: the station count and no method", &CMapScriptHandler::staticMetaObject, 1, 0},
        {"script handler: one method and no property", &CScriptHandler::staticMetaObject, 0, 1},
    };
    for (const CHandlerShape& shape : cases)
    {
        SCOPED_TRACE(shape.name);
        // A direct QObject superclass makes the offsets below equal QObject's own counts, so each
        // subtraction isolates the handler's additions.
        EXPECT_EQ(shape.meta->superClass(), &QObject::staticMetaObject);
        EXPECT_EQ(shape.meta->propertyCount() - shape.meta->propertyOffset(), shape.ownProperties);
        EXPECT_EQ(shape.meta->methodCount() - shape.meta->methodOffset(), shape.ownMethods);
        // Checked without subtracting an offset, so no class info at all is expected, inherited or
        // declared.
        EXPECT_EQ(shape.meta->classInfoCount(), 0);
        EXPECT_EQ(shape.meta->enumeratorCount() - shape.meta->enumeratorOffset(), 0);
    }
}

// The station count is 22 whichever way it is read, is constant, and a
// write is refused and changes nothing.
TEST(ScriptHandlers, StationCountIsAConstantTwentyTwo)
{
    CMapScriptHandler handler;
    EXPECT_EQ(handler.stationCount(), 22);
    const QMetaObject& meta = CMapScriptHandler::staticMetaObject;
    // indexOfProperty gives -1 for an unknown name; requiring at least propertyOffset also proves
    // the property is declared here and not inherited.
    const int index = meta.indexOfProperty("stationCount");
    ASSERT_GE(index, meta.propertyOffset());
    const QMetaProperty property = meta.property(index);
    EXPECT_EQ(property.metaType(), QMetaType::fromType<int>());
    EXPECT_TRUE(property.isReadable());
    EXPECT_FALSE(property.isWritable());
    EXPECT_TRUE(property.isConstant());
    EXPECT_FALSE(property.hasNotifySignal());
    EXPECT_EQ(property.read(&handler).toInt(), 22);

    // A declared non-writable property makes QMetaProperty::write fail.
    EXPECT_FALSE(property.write(&handler, 5));
    // setProperty on a declared read-only name returns false instead of adding a dynamic property,
    // and the reads that follow confirm the value is still 22.
    EXPECT_FALSE(handler.setProperty("stationCount", 5));
    EXPECT_EQ(handler.property("stationCount").toInt(), 22);
    EXPECT_EQ(handler.stationCount(), 22);
}

// The one method takes nothing, answers nothing, can be called by name and
// leaves the object as it was.
TEST(ScriptHandlers, ScriptHandlerMethodTakesNothingAndDoesNothing)
{
    const QMetaObject& meta = CScriptHandler::staticMetaObject;
    // Asserted first so that the method index below cannot fall past this class's single method.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), 1);
    // A class's own methods start at methodOffset, so this is the only one it declares.
    const QMetaMethod method = meta.method(meta.methodOffset());
    EXPECT_EQ(method.methodType(), QMetaMethod::Method);
    EXPECT_EQ(method.access(), QMetaMethod::Public);
    EXPECT_EQ(method.parameterCount(), 0);
    EXPECT_EQ(method.returnMetaType(), QMetaType::fromType<void>());

    CScriptHandler handler;
    handler.setObjectName(QStringLiteral("handler"));
    // Snapshot taken so the invocations can be shown to add no dynamic property.
    const QList<QByteArray> dynamicBefore = handler.dynamicPropertyNames();
    // DirectConnection runs the call synchronously on this thread, so any side effect would
    // already show in the checks below.
    EXPECT_TRUE(method.invoke(&handler, Qt::DirectConnection));
    // The second invocation goes through the name alone, proving the method is reachable as a
    // script would call it.
    EXPECT_TRUE(QMetaObject::invokeMethod(&handler, method.name().constData(), Qt::DirectConnection));
    EXPECT_EQ(handler.objectName(), QStringLiteral("handler"));
    EXPECT_EQ(handler.dynamicPropertyNames(), dynamicBefore);
    EXPECT_TRUE(handler.children().isEmpty());
    EXPECT_EQ(handler.parent(), nullptr);
}

}  // namespace
