/*
 * Builds an engine whose output is a real Dac. The constructor selects the platform sink kind and
 * device rate, creates a system mixing at 22050 Hz without the hardware layer, and makes a master
 * voice in which the Sub0 submix feeds a Dac0 output at the given resample quality. AddSource
 * creates sine voices that send into that master submix. The destructor releases the master under
 * the lock, then the system, and restores the saved sink settings. Output capabilities are cleared
 * on the way in and on the way out.
 */
#include "OutputFixture.h"

#include "audio/core/OutputCapabilities.h"
#include "audio/core/plugins/Send.h"
#include "audio/core/plugins/SubMix.h"
#include "core/thread/ThreadTime.h"

namespace AudioTest {

OutputFixture::OutputFixture(float deviceRate, Platform::Audio::SinkKind kind, int resampleQuality)
    : mSaved(Platform::Audio::GetAudioSinkSettings())
{
    Platform::Audio::SinkSettings settings = mSaved; // keeps a WAV path selected by the test
    settings.mKind = kind;
    settings.mSampleRate = deviceRate;
    Platform::Audio::SelectAudioSink(settings);
    OutputCapabilities::Clear();
    System::CreateParameters parameters;
    parameters.mpAllocator = &mAllocator;
    parameters.mbSkipHalInit = true;
    parameters.SetMixerSampleRate(22050.0f);
    mpSystem = System::CreateInstance(&parameters);
    mpSystem->RegisterStandardRunTime();
    PlugInRegistry* registry = mpSystem->GetPlugInRegistry();
    registry->RegisterPlugInRunTime(SineSource::Desc(), nullptr);
    registry->RegisterPlugInRunTime(CaptureEffect::Desc(), nullptr);
    SystemLock lock(mpSystem);
    Param dacParams[2];
    InitConstructorParams(mpSystem, Dac::GetPlugInDescRunTime(), dacParams);
    dacParams[0].SetInt(resampleQuality);
    PlugInConfig1 configs[2] = {{nullptr, registry->GetPlugInHandle(FourCc("Sub0")), 2},
        {dacParams, registry->GetPlugInHandle(FourCc("Dac0")), 0}};
    mpMaster = Voice::CreateInstance(mpSystem, 2, configs);
    mpSystem->SetMasteringSubMix(mpMaster->GetPlugIn(0));
    mpDac = static_cast<Dac*>(mpMaster->GetPlugIn(1));
}

OutputFixture::~OutputFixture()
{
    {
        SystemLock lock(mpSystem);
        mpMaster->Release();
    }
    mpSystem->Release();
    Platform::Audio::SelectAudioSink(mSaved);
    OutputCapabilities::Clear();
}

Voice* OutputFixture::AddSource(float amplitude, float frequency, float offset)
{
    SystemLock lock(mpSystem);
    PlugInConfig1 configs[2]
        = {{nullptr, SineSource::Desc(), 2}, {nullptr, Send::GetPlugInDescRunTime(), 2}};
    Voice* voice = Voice::CreateInstance(mpSystem, 2, configs);
    auto* sine = static_cast<SineSource*>(voice->GetPlugIn(0));
    sine->mAmplitude = amplitude;
    sine->mFrequency = frequency;
    sine->mOffset = offset;
    voice->GetPlugIn(1)->GetSignal(0)->Connect(mpSystem->GetMasteringSubMix()->GetSignal(0));
    return voice;
}

void OutputFixture::Start(int startMode)
{
    {
        SystemLock lock(mpSystem);
        Param params[1];
        InitEventParams(mpSystem, mpDac->mpDesc, Dac::kEventStart, params);
        params[0].SetInt(startMode);
        mpDac->Event1(Dac::kEventStart, params);
    }
    // Start waits for its own event to run, so callers can pull from the sink right after it
    // returns.
    WaitForCommands();
}

void OutputFixture::WaitForCommands()
{
    // The stamp is read under the lock and then polled without it, with a 1 ms sleep between
    // checks, so the command side can take the lock to run the batch.
    unsigned stamp;
    {
        SystemLock lock(mpSystem);
        stamp = mpSystem->GetCommandTimeStamp();
    }
    while (!mpSystem->IsCommandComplete(stamp)) {
        Qorv::Thread::ThreadSleep({0, 1000000});
    }
}

} // namespace AudioTest
