// The page model of a layout benchmark follows the document of the last load only: each call
// drops the connections the one before made.
#pragma once

#include "docevents.h"
#include "wysiwyg.h"

#include <QObject>

#include <memory>

inline void FollowThisLoadsDocument()
{
    static std::unique_ptr<QObject> receiver;
    receiver = std::make_unique<QObject>();
    ConnectDocumentLayout(receiver.get());
    QObject::connect(
        &TDocumentEvents::Instance(), &TDocumentEvents::PuzzleTextRead, receiver.get(),
        [] { ComputeTitleBlockHeight(); }, Qt::DirectConnection);
}
