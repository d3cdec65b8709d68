/*
 * TestUnit owns one Audio Unit instance and acts as its host. configure sets the maximum block
 * size, the formats and the input callback, and then initializes the unit. render and
 * renderInBlocks hand the unit buffers that point straight into the output vectors. While
 * rendering, the unit pulls input through the static provide callback, which reads the caller's
 * vectors through currentInput at inputOffset for bus 0 and reads sidechain for bus 1.
 * useTransport registers three musical-time callbacks that answer from the transport member, and
 * errors come back as OSStatus values or are kept in status and lastStatus, never thrown.
 */
#pragma once

// A small Audio Unit host for the tests: opens an instance of a registered component through
// either route, sets formats, feeds input (and a sidechain) from vectors, renders into vectors
// and answers the musical-time callbacks with values the test chooses.

#include <AudioToolbox/AudioToolbox.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Each b-flag gates one callback; while it is false, that callback returns -1 and writes nothing.
struct TestTransport
{
    bool bBeat = false, bMusical = false, bTransport = false;
    Float64 beat = 0, tempo = 0;
    UInt32 deltaToNextBeat = 0;
    Float32 numerator = 0;
    UInt32 denominator = 0;
    Float64 downBeat = 0;
    Boolean playing = false, changed = false, cycling = false;
    Float64 sample = 0, cycleStart = 0, cycleEnd = 0;
};

class TestUnit
{
public:
    using Channels = std::vector<std::vector<float>>;

    TestUnit(AudioComponent comp, int route)
    {
        // The result is stored rather than thrown, so a test checks status before it uses unit.
        status = TvxAudioComponentInstanceNewWithRoute(comp, route, &unit);
    }
    ~TestUnit()
    {
        // The instance is disposed only when unit is non-null.
        if (unit)
            AudioComponentInstanceDispose(unit);
    }
    // A copy would dispose the same instance twice, and the callbacks hold this object's address
    // as their context.
    TestUnit(const TestUnit&) = delete;
    TestUnit& operator=(const TestUnit&) = delete;

    OSStatus setFormat(AudioUnitScope scope, UInt32 element, double rate, UInt32 channels)
    {
        AudioStreamBasicDescription f;
        // The format is 32-bit float, little-endian and non-interleaved, which means one buffer
        // per channel, matching the per-channel AudioBuffers that render builds.
        FillOutASBDForLPCM(f, rate, channels, 32, 32, true, false, true);
        return AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, scope, element, &f,
                                    sizeof(f));
    }

    // Formats, block size, input callback on bus 0, then Initialize.
    OSStatus configure(double rate, UInt32 in, UInt32 out, UInt32 maxFrames = 1156)
    {
        // Each step runs only if every step before it succeeded, and the first error is returned.
        OSStatus err =
            AudioUnitSetProperty(unit, kAudioUnitProperty_MaximumFramesPerSlice,
                                 kAudioUnitScope_Global, 0, &maxFrames, sizeof(maxFrames));
        if (!err)
            err = setFormat(kAudioUnitScope_Input, 0, rate, in);
        if (!err)
            err = setFormat(kAudioUnitScope_Output, 0, rate, out);
        // A unit with no input channels gets no callback on bus 0.
        if (!err && in > 0)
            err = connectInput(0);
        if (!err)
            err = AudioUnitInitialize(unit);
        // This is set even when a step failed, so render sizes its output from the requested
        // channel count.
        outChannels = out;
        return err;
    }

    OSStatus connectInput(UInt32 bus)
    {
        // This object's address is passed as refCon, and provide casts it back.
        AURenderCallbackStruct cb{&TestUnit::provide, this};
        return AudioUnitSetProperty(unit, kAudioUnitProperty_SetRenderCallback,
                                    kAudioUnitScope_Input, bus, &cb, sizeof(cb));
    }

    OSStatus useTransport()
    {
        HostCallbackInfo info{};
        info.hostUserData = this;
        info.beatAndTempoProc = &TestUnit::beatAndTempo;
        info.musicalTimeLocationProc = &TestUnit::musicalTime;
        info.transportStateProc = &TestUnit::transportState;
        return AudioUnitSetProperty(unit, kAudioUnitProperty_HostCallbacks, kAudioUnitScope_Global,
                                    0, &info, sizeof(info));
    }

    // Renders frames from input (and sidechain) into output, which is resized to the output
    // channels; the time stamp advances by the frame count.
    OSStatus render(const Channels& input, Channels& output, UInt32 frames, UInt32 offset = 0)
    {
        // Every sample starts at -777, so a frame the unit leaves unwritten keeps that value.
        output.assign(outChannels, std::vector<float>(frames, -777.0f));
        // There is room for the list header plus eight more buffers; the storage is a member, so
        // it is reused from call to call.
        listMemory.assign(sizeof(AudioBufferList) + sizeof(AudioBuffer) * 8, 0);
        auto* list = reinterpret_cast<AudioBufferList*>(listMemory.data());
        list->mNumberBuffers = outChannels;
        for (UInt32 c = 0; c < outChannels; ++c)
            list->mBuffers[c] = AudioBuffer{1, frames * 4u, output[c].data()};
        return renderInto(input, list, frames, offset);
    }

    OSStatus renderInto(const Channels& input, AudioBufferList* list, UInt32 frames,
                        UInt32 offset = 0)
    {
        // provide uses this pointer only while AudioUnitRender runs inside this call.
        currentInput = &input;
        inputOffset = offset;
        AudioTimeStamp ts{};
        ts.mSampleTime = sampleTime;
        ts.mFlags = kAudioTimeStampSampleTimeValid;
        AudioUnitRenderActionFlags flags = 0;
        const OSStatus err = AudioUnitRender(unit, &flags, &ts, 0, frames, list);
        // Consecutive calls stamp a continuous timeline, so two 16-frame calls start at 0 and at
        // 16.
        sampleTime += frames;
        return err;
    }

    // Renders the whole input in calls of at most block frames; the output of every call, joined.
    Channels renderInBlocks(const Channels& input, UInt32 total, UInt32 block)
    {
        Channels result(outChannels, std::vector<float>(total));
        // Passing done as the offset makes provide read further into the same input; a total of 10
        // in blocks of 4 renders 4, 4 and 2 frames from offsets 0, 4 and 8.
        for (UInt32 done = 0; done < total;)
        {
            const UInt32 n = std::min(block, total - done);
            Channels part;
            lastStatus = render(input, part, n, done);
            // On failure the output joined so far is dropped, and lastStatus holds the error.
            if (lastStatus != noErr)
                return {};
            for (UInt32 c = 0; c < outChannels; ++c)
                std::copy(part[c].begin(), part[c].end(), result[c].begin() + done);
            done += n;
        }
        return result;
    }

    AudioUnitParameterValue get(AudioUnitParameterID id)
    {
        // The value starts at -12345, so a read that writes nothing leaves -12345 behind;
        // lastStatus carries the call's result.
        AudioUnitParameterValue v = -12345.0f;
        lastStatus = AudioUnitGetParameter(unit, id, kAudioUnitScope_Global, 0, &v);
        return v;
    }
    OSStatus set(AudioUnitParameterID id, AudioUnitParameterValue v)
    {
        // The last argument, the buffer offset, is 0.
        return AudioUnitSetParameter(unit, id, kAudioUnitScope_Global, 0, v, 0);
    }
    OSStatus midi(UInt32 statusByte, UInt32 d1, UInt32 d2, UInt32 offset)
    {
        return MusicDeviceMIDIEvent(unit, statusByte, d1, d2, offset);
    }
    OSStatus parameterInfo(AudioUnitParameterID id, AudioUnitParameterInfo& info,
                           AudioUnitScope scope = kAudioUnitScope_Global)
    {
        // The record is zeroed first, so any field the unit does not fill, such as unitName, reads
        // as zero or null.
        std::memset(&info, 0, sizeof(info));
        UInt32 size = sizeof(info);
        return AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterInfo, scope, id, &info,
                                    &size);
    }

    AudioUnit unit = nullptr;
    OSStatus status = 0;
    OSStatus lastStatus = 0;
    UInt32 outChannels = 2;
    Float64 sampleTime = 0;
    const Channels* currentInput = nullptr;
    UInt32 inputOffset = 0;
    Channels sidechain; // channels fed to bus 1 when connected
    TestTransport transport;
    // provide counts its calls for each bus, so tests can see how often the unit pulled input.
    int inputPulls = 0, sidechainPulls = 0;

private:
    static OSStatus provide(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp*,
                            UInt32 bus, UInt32 frames, AudioBufferList* io)
    {
        auto* self = static_cast<TestUnit*>(refCon);
        // Bus 1 reads the sidechain; any other bus reads the render's input.
        const Channels* src = bus == 1 ? &self->sidechain : self->currentInput;
        (bus == 1 ? self->sidechainPulls : self->inputPulls)++;
        for (UInt32 c = 0; c < io->mNumberBuffers; ++c)
        {
            auto* dst = static_cast<float*>(io->mBuffers[c].mData);
            for (UInt32 i = 0; i < frames; ++i)
            {
                // Only bus 0 reads are shifted by inputOffset; the sidechain always starts at its
                // first sample.
                const UInt32 k = i + (bus == 1 ? 0 : self->inputOffset);
                // A missing source, a channel past the vectors or a frame past their end gives 0,
                // so short inputs are padded with silence.
                dst[i] = src && c < src->size() && k < (*src)[c].size() ? (*src)[c][k] : 0.0f;
            }
        }
        return noErr;
    }
    // All three callbacks follow the same pattern: while their flag is off they return -1 and
    // leave the output pointers untouched.
    static OSStatus beatAndTempo(void* user, Float64* beat, Float64* tempo)
    {
        auto& t = static_cast<TestUnit*>(user)->transport;
        if (!t.bBeat)
            return -1;
        *beat = t.beat;
        *tempo = t.tempo;
        return noErr;
    }
    static OSStatus musicalTime(void* user, UInt32* delta, Float32* num, UInt32* den,
                                Float64* downBeat)
    {
        auto& t = static_cast<TestUnit*>(user)->transport;
        if (!t.bMusical)
            return -1;
        *delta = t.deltaToNextBeat;
        *num = t.numerator;
        *den = t.denominator;
        *downBeat = t.downBeat;
        return noErr;
    }
    static OSStatus transportState(void* user, Boolean* playing, Boolean* changed, Float64* sample,
                                   Boolean* cycling, Float64* start, Float64* end)
    {
        auto& t = static_cast<TestUnit*>(user)->transport;
        if (!t.bTransport)
            return -1;
        *playing = t.playing;
        *changed = t.changed;
        *sample = t.sample;
        *cycling = t.cycling;
        *start = t.cycleStart;
        *end = t.cycleEnd;
        return noErr;
    }

    std::vector<unsigned char> listMemory;
};
